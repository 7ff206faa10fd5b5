// The page offline. Every file of the build is kept in a cache named after
// the build's content (offline.mjs fills in the files, each with the hash of
// its content, and the build's name when it copies this file into dist/);
// the game is served from there, the network only asked for what the cache
// lacks. A new build's worker waits until no tab runs the old one, so it
// takes over at the next launch and never mid-game; it then removes the
// caches of older builds.
'use strict';

const VERSION = '@VERSION@';
const FILES = { '@FILES@': '' };
const PREFIX = 'blockrise-';
const CACHE = PREFIX + VERSION;

async function hashOf(response) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
  return Array.from(digest.slice(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The copy the page's own load left in the browser's HTTP cache when it is
// this build's, so that a first visit downloads each file once; the
// network otherwise. The page itself was loaded at its own address (with
// its query), not at index.html.
async function keep(cache, name, hash, pages) {
  for (const url of name === 'index.html' ? [...pages, './', name] : [name]) {
    const held = await fetch(url, { cache: 'only-if-cached', mode: 'same-origin' }).catch(() => null);
    if (held?.ok && (await hashOf(held.clone())) === hash) return cache.put(name, held);
  }
  const fetched = await fetch(name, { cache: 'no-cache' });
  if (!fetched.ok || (await hashOf(fetched.clone())) !== hash) throw new Error(`${name} is not of this build`);
  return cache.put(name, fetched);
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    Promise.all([caches.open(CACHE), self.clients.matchAll({ type: 'window', includeUncontrolled: true })]).then(
      ([cache, windows]) => {
        const pages = windows.map((w) => w.url).filter((u) => new URL(u).origin === self.location.origin);
        return Promise.all(Object.entries(FILES).map(([name, hash]) => keep(cache, name, hash, pages)));
      },
    ),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The leaderboard's answers are live: never from the cache.
  if (new URL(request.url).pathname.startsWith('/api/')) return;
  // Any address of the page (with its ?seed=... and the like) is the page.
  const key = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(key, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)),
  );
});
