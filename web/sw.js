// The page offline. Every file of the build is kept in a cache named after
// the build's content (offline.mjs fills in both when it copies this
// file into dist/); the game is served from there, the network only asked
// for what the cache lacks. A new build's worker waits until no tab runs
// the old one, so it takes over at the next launch and never mid-game; it
// then removes the caches of older builds.
'use strict';

const VERSION = '@VERSION@';
const FILES = ['@FILES@'];
const PREFIX = 'blockrise-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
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
