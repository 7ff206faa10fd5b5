// The page as the leaderboard server serves it, on a first visit in headless
// Chromium: every file crosses the wire once (the service worker fills its
// cache from the page's own loads), compressed where the browser takes it,
// cached by the browser for good when named by content; a second visit asks
// for nothing but the worker's check for a new build. The test starts
// redis-server and blockrise-server (scripts/serve.sh) on free loopback ports
// and counts, in a pass-through proxy before it, the requests the server sees.
//   node --test web/test/served.mjs   (needs web/dist/, build/debug/server/blockrise-server, chromium)
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { DIST } from './serve.mjs';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const SERVER = process.env.BLOCKRISE_SERVER || path.join(ROOT, 'build/debug/server/blockrise-server');
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

async function answers(address, within) {
  const until = Date.now() + within;
  while (Date.now() < until) {
    const ok = await fetch(address).then((r) => r.ok, () => false);
    if (ok) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  return false;
}

// Forwards everything to 127.0.0.1:`port` unchanged and notes each request
// with what was answered.
function countingProxy(port) {
  const seen = [];
  const proxy = http.createServer((req, res) => {
    const upstream = http.request(
      { host: '127.0.0.1', port, path: req.url, method: req.method, headers: req.headers },
      (answer) => {
        seen.push({ method: req.method, path: new URL(req.url, 'http://x').pathname, status: answer.statusCode,
          encoding: answer.headers['content-encoding'], cache: answer.headers['cache-control'] });
        res.writeHead(answer.statusCode, answer.headers);
        answer.pipe(res);
      },
    );
    upstream.on('error', () => res.writeHead(502).end());
    req.pipe(upstream);
  });
  return new Promise((resolve) => {
    proxy.listen(0, '127.0.0.1', () => resolve({ proxy, seen, url: `http://127.0.0.1:${proxy.address().port}` }));
  });
}

function distFiles(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const name = prefix + e.name;
    if (e.isDirectory()) return distFiles(path.join(dir, e.name), `${name}/`);
    return /\.(br|gz)$/.test(name) ? [] : [name];
  });
}

let folder;
let serve;
let front;
let context;

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'blockrise-served-'));
  const [port, redisPort] = [await freePort(), await freePort()];
  serve = spawn('bash', [path.join(ROOT, 'scripts/serve.sh'), SERVER, path.join(folder, 'serve'), String(port), String(redisPort)],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  assert.ok(await answers(`http://127.0.0.1:${port}/api/v1/health`, 20000), 'the server answers');
  front = await countingProxy(port);
  const chromiumPath = process.env.CHROMIUM
    || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
  context = await chromium.launchPersistentContext(path.join(folder, 'chromium'), {
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-sync'],
    ...PHONE,
  });
});

after(async () => {
  await context?.close();
  front?.proxy.close();
  if (serve && serve.exitCode === null) {
    const gone = new Promise((r) => serve.once('exit', r));
    serve.kill('SIGTERM');
    await gone;
  }
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

const staticRequests = () => front.seen.filter((r) => !r.path.startsWith('/api/'));

// Until the worker has filled its cache and controls the page, and nothing more is asked for.
async function visit(page) {
  await page.goto(`${front.url}/`);
  await page.waitForFunction(() => window.blockrise?.ready !== undefined);
  await page.evaluate(() => window.blockrise.ready.then(() => true));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  for (let count = -1; count !== front.seen.length;) {
    count = front.seen.length;
    await page.waitForTimeout(500);
  }
}

test('a first visit fetches each file of the page once; a second asks for nothing but the worker', async () => {
  const page = context.pages()[0] || (await context.newPage());
  await visit(page);
  const first = staticRequests();
  const nameOf = (r) => (r.path === '/' ? 'index.html' : r.path.slice(1));
  const asked = first.map(nameOf);
  assert.deepEqual(asked.filter((p, i) => asked.indexOf(p) !== i), [], 'nothing asked for twice');
  assert.deepEqual([...asked].sort(), distFiles(DIST).sort(), 'every file asked for');
  for (const r of first) {
    assert.equal(r.status, 200, r.path);
    const named = /\.[0-9a-f]{16}\.(js|wasm|png)$/.test(r.path);
    assert.equal(r.cache, named ? 'public, max-age=31536000, immutable' : 'no-cache', r.path);
    if (/\.(html|js|wasm)$/.test(r.path) || r.path === '/') assert.ok(['br', 'gzip'].includes(r.encoding), r.path);
  }

  const before = front.seen.length;
  await visit(page);
  const second = front.seen.slice(before).filter((r) => !r.path.startsWith('/api/'));
  assert.ok(second.every((r) => r.path === '/sw.js'), JSON.stringify(second));
});
