// The built service worker (web/dist/sw.js) in a stand-in of its global
// scope: it lists every other file of dist/ for its cache, names the cache
// after the build, removes older builds' caches when it takes over, and
// answers the page's requests from the cache, the network only for misses.
//   node --test web/test/worker.mjs     (needs web/dist/)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';

import { DIST } from './serve.mjs';

const ORIGIN = 'https://game.test';

function distFiles(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const name = prefix + e.name;
    if (e.isDirectory()) return distFiles(path.join(dir, e.name), `${name}/`);
    return name === 'sw.js' ? [] : [name];
  });
}

// The worker's scope with caches in memory; `stored` holds some caches already.
function load(stored = {}) {
  const listeners = {};
  const caches = new Map(
    Object.entries(stored).map(([name, urls]) => [name, new Map(urls.map((u) => [u, `old ${u}`]))]),
  );
  const fetched = [];
  const key = (request) => new URL(typeof request === 'string' ? request : request.url, `${ORIGIN}/`);
  const cacheOf = (entries) => ({
    addAll: async (files) => files.forEach((f) => entries.set(key(f).pathname.slice(1), `body of ${f}`)),
    match: async (request, options) => {
      const url = key(request);
      assert.equal(options?.ignoreSearch, true);
      return entries.get(url.pathname.slice(1));
    },
  });
  const scope = {
    location: new URL(`${ORIGIN}/sw.js`),
    addEventListener: (type, fn) => {
      listeners[type] = fn;
    },
    clients: { claimed: false, claim: async () => { scope.clients.claimed = true; } },
    caches: {
      open: async (name) => {
        if (!caches.has(name)) caches.set(name, new Map());
        return cacheOf(caches.get(name));
      },
      keys: async () => [...caches.keys()],
      delete: async (name) => caches.delete(name),
    },
    fetch: async (request) => {
      fetched.push(request.url);
      return `network ${request.url}`;
    },
    URL,
  };
  scope.self = scope;
  vm.runInNewContext(fs.readFileSync(path.join(DIST, 'sw.js'), 'utf8'), scope);
  // An event whose waitUntil / respondWith promise the test awaits.
  const fire = async (type, fields = {}) => {
    let done = null;
    listeners[type]({ ...fields, waitUntil: (p) => { done = p; }, respondWith: (p) => { done = p; } });
    return done;
  };
  return { scope, caches, fetched, fire };
}

test('the worker keeps every other file of the build in a cache named after its content', async () => {
  const w = load();
  await w.fire('install');
  assert.equal(w.caches.size, 1);
  const [name, entries] = [...w.caches][0];
  assert.match(name, /^blockrise-[0-9a-f]{16}$/);
  assert.deepEqual([...entries.keys()].sort(), distFiles(DIST).sort());
  for (const needed of ['index.html', 'blockrise.wasm', 'manifest.webmanifest', 'icons/icon-maskable-512.png'])
    assert.ok(entries.has(needed), needed);
});

test('taking over, it removes the caches of older builds and leaves the others', async () => {
  const w = load({ 'blockrise-0123456789abcdef': ['index.html'], 'someone-else': ['x'] });
  await w.fire('install');
  await w.fire('activate');
  const names = [...w.caches.keys()];
  assert.equal(names.length, 2);
  assert.ok(names.includes('someone-else'));
  assert.ok(!names.includes('blockrise-0123456789abcdef'));
  assert.equal(w.scope.clients.claimed, true);
});

test('the page is answered from the cache, any address of it with the page, and misses from the network', async () => {
  const w = load();
  await w.fire('install');
  const ask = (url, mode = 'no-cors', method = 'GET') => w.fire('fetch', { request: { url, mode, method } });
  assert.equal(await ask(`${ORIGIN}/?seed=1&date=2027-03-05`, 'navigate'), 'body of index.html');
  assert.equal(await ask(`${ORIGIN}/blockrise.wasm`), 'body of blockrise.wasm');
  assert.equal(await ask(`${ORIGIN}/assets/block.svg?v=2`), 'body of assets/block.svg');
  assert.equal(await ask(`${ORIGIN}/missing.txt`), `network ${ORIGIN}/missing.txt`);
  assert.deepEqual(w.fetched, [`${ORIGIN}/missing.txt`]);
  // Other origins and other methods are the browser's own business.
  assert.equal(await ask('https://elsewhere.test/x.js'), null);
  assert.equal(await ask(`${ORIGIN}/index.html`, 'no-cors', 'POST'), null);
});
