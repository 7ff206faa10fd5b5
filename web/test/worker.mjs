// The built service worker (web/dist/sw.js) in a stand-in of its global
// scope: it keeps every other file of dist/ in a cache named after the
// build, taking each from what the page's own load left in the browser's
// HTTP cache when that is this build's and from the network otherwise, removes
// older builds' caches when it takes over, and answers the page's requests
// from the cache, the network only for misses.
//   node --test web/test/worker.mjs     (needs web/dist/)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';

import { DIST } from './serve.mjs';

const ORIGIN = 'https://game.test';
const PAGE = `${ORIGIN}/?seed=1&date=2027-03-05`;

function distFiles(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const name = prefix + e.name;
    if (e.isDirectory()) return distFiles(path.join(dir, e.name), `${name}/`);
    return name === 'sw.js' || /\.(br|gz)$/.test(name) ? [] : [name];
  });
}

const FILES = distFiles(DIST).sort();
const coreName = FILES.find((n) => /^blockrise\.[0-9a-f]{16}\.wasm$/.test(n));
const bytesOf = (name) => fs.readFileSync(path.join(DIST, name));

function response(bytes) {
  return { ok: true, bytes, clone: () => response(bytes), arrayBuffer: async () => new Uint8Array(bytes).buffer };
}

// The worker's scope with caches in memory; `stored` holds some caches
// already, `held` what the browser's HTTP cache holds (URL -> bytes) and
// `served` what the network answers for a path (by default dist/).
function load({ stored = {}, held = new Map(), served = (p) => bytesOf(p) } = {}) {
  const listeners = {};
  const caches = new Map(
    Object.entries(stored).map(([name, urls]) => [name, new Map(urls.map((u) => [u, `old ${u}`]))]),
  );
  const fetched = [];
  const key = (request) => new URL(typeof request === 'string' ? request : request.url, `${ORIGIN}/`);
  const cacheOf = (entries) => ({
    put: async (request, r) => entries.set(key(request).pathname.slice(1), r.bytes),
    match: async (request, options) => {
      const url = key(request);
      assert.equal(options?.ignoreSearch, true);
      const hit = entries.get(url.pathname.slice(1));
      return hit && (typeof hit === 'string' ? hit : `body of ${url.pathname.slice(1)}`);
    },
  });
  const scope = {
    location: new URL(`${ORIGIN}/sw.js`),
    addEventListener: (type, fn) => {
      listeners[type] = fn;
    },
    clients: {
      claimed: false,
      claim: async () => {
        scope.clients.claimed = true;
      },
      matchAll: async () => [{ url: PAGE }, { url: 'https://elsewhere.test/' }],
    },
    caches: {
      open: async (name) => {
        if (!caches.has(name)) caches.set(name, new Map());
        return cacheOf(caches.get(name));
      },
      keys: async () => [...caches.keys()],
      delete: async (name) => caches.delete(name),
    },
    fetch: async (request, options = {}) => {
      const url = key(request).href;
      if (options.cache === 'only-if-cached') {
        assert.equal(options.mode, 'same-origin');
        if (!held.has(url)) throw new TypeError('not cached');
        return response(held.get(url));
      }
      fetched.push(url);
      if (typeof request !== 'string') return `network ${request.url}`;
      return response(served(key(request).pathname.slice(1)));
    },
    crypto: globalThis.crypto,
    URL,
    Uint8Array,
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

// What the page's first load leaves in the HTTP cache: the page at its own address.
function pageLoad() {
  return new Map(FILES.map((name) => [name === 'index.html' ? PAGE : `${ORIGIN}/${name}`, bytesOf(name)]));
}

test('the build names the core, the scripts and the icons after their content, and the page asks for those names', () => {
  const page = bytesOf('index.html').toString();
  for (const script of ['blockrise', 'kept_cache', 'pictures', 'static_bands', 'painter', 'store', 'transfer', 'daily',
    'main']) {
    const name = FILES.find((n) => new RegExp(`^${script}\\.[0-9a-f]{16}\\.js$`).test(n));
    assert.ok(name, script);
    assert.ok(page.includes(`src="${name}"`), name);
  }
  const manifest = JSON.parse(bytesOf('manifest.webmanifest'));
  const icons = FILES.filter((n) => n.startsWith('icons/'));
  assert.equal(icons.length, 4);
  for (const icon of icons) {
    assert.match(icon, /^icons\/[a-z0-9-]+\.[0-9a-f]{16}\.png$/);
    assert.ok(page.includes(`href="${icon}"`) || manifest.icons.some((i) => i.src === icon), icon);
  }
  for (const i of manifest.icons) assert.ok(FILES.includes(i.src), i.src);
  assert.ok(coreName);
  const loader = FILES.find((n) => /^blockrise\.[0-9a-f]{16}\.js$/.test(n));
  assert.ok(bytesOf(loader).toString().includes(`"${coreName}"`));
  assert.ok(!FILES.includes('blockrise.wasm') && !FILES.includes('main.js'), 'no copies under plain names');
});

test('the worker keeps every other file of the build in a cache named after its content', async () => {
  const w = load();
  await w.fire('install');
  assert.equal(w.caches.size, 1);
  const [name, entries] = [...w.caches][0];
  assert.match(name, /^blockrise-[0-9a-f]{16}$/);
  assert.deepEqual([...entries.keys()].sort(), FILES);
  for (const file of FILES) assert.ok(entries.get(file).equals(bytesOf(file)), file);
  for (const needed of ['index.html', coreName, 'manifest.webmanifest', /^icons\/icon-maskable-512\.[0-9a-f]{16}\.png$/])
    assert.ok([...entries.keys()].some((n) => (typeof needed === 'string' ? n === needed : needed.test(n))), needed);
  assert.equal(w.fetched.length, FILES.length, 'nothing held: each file from the network once');
});

test('what the page loaded is taken from the browser, not downloaded again', async () => {
  const w = load({ held: pageLoad() });
  await w.fire('install');
  assert.deepEqual(w.fetched, []);
  assert.equal([...w.caches][0][1].size, FILES.length);
});

test('a held copy of another build is downloaded again, and a wrong download fails the install', async () => {
  const held = pageLoad();
  held.set(`${ORIGIN}/manifest.webmanifest`, Buffer.from('{"an":"older build"}'));
  const w = load({ held });
  await w.fire('install');
  assert.deepEqual(w.fetched, [`${ORIGIN}/manifest.webmanifest`]);
  assert.ok([...w.caches][0][1].get('manifest.webmanifest').equals(bytesOf('manifest.webmanifest')));

  const newer = load({ held, served: (p) => (p === 'manifest.webmanifest' ? Buffer.from('{}') : bytesOf(p)) });
  await assert.rejects(newer.fire('install'), /manifest.webmanifest is not of this build/);
});

test('taking over, it removes the caches of older builds and leaves the others', async () => {
  const w = load({ stored: { 'blockrise-0123456789abcdef': ['index.html'], 'someone-else': ['x'] } });
  await w.fire('install');
  await w.fire('activate');
  const names = [...w.caches.keys()];
  assert.equal(names.length, 2);
  assert.ok(names.includes('someone-else'));
  assert.ok(!names.includes('blockrise-0123456789abcdef'));
  assert.equal(w.scope.clients.claimed, true);
});

test('the page is answered from the cache, any address of it with the page, and misses from the network', async () => {
  const w = load({ held: pageLoad() });
  await w.fire('install');
  const ask = (url, mode = 'no-cors', method = 'GET') => w.fire('fetch', { request: { url, mode, method } });
  assert.equal(await ask(PAGE, 'navigate'), 'body of index.html');
  assert.equal(await ask(`${ORIGIN}/${coreName}`), `body of ${coreName}`);
  assert.equal(await ask(`${ORIGIN}/assets/block.svg?v=2`), 'body of assets/block.svg');
  assert.equal(await ask(`${ORIGIN}/missing.txt`), `network ${ORIGIN}/missing.txt`);
  assert.deepEqual(w.fetched, [`${ORIGIN}/missing.txt`]);
  // Other origins and other methods are the browser's own business.
  assert.equal(await ask('https://elsewhere.test/x.js'), null);
  assert.equal(await ask(`${ORIGIN}/index.html`, 'no-cors', 'POST'), null);
});
