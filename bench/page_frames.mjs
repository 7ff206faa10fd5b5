// The page in headless Chromium on a phone's screen (390 x 844 at 3x), the
// game playing itself beside bench/bare_page.html, at full speed and at 4x
// CPU throttling (a mid-range phone): frames drawn a second, and the
// main-thread work per drawn frame, the page's own (its frame callbacks) and
// all of it (Chromium's task time); then, unthrottled, what each page
// allocates on the JS heap over 600 drawn frames (the sampling heap
// profiler, short-lived objects included) and what stays after a forced GC,
// with the sites that allocate most. Prints one JSON line per page and rate.
//   [ROUNDS=N] [HEAP_AFTER=S] node bench/page_frames.mjs SECONDS [NAME=DIST ...]
// (needs web/dist/ and chromium on PATH). Each NAME=DIST is another build
// of the page measured beside web/dist in turns (A B A B, ROUNDS times,
// 2 unless told), as "game-NAME". HEAP_AFTER=S starts the heap's frames S
// seconds after the page's first frame (3 unless told), past its start.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from '../web/test/node_modules/playwright-core/index.mjs';
import { serve } from '../web/test/serve.mjs';

const seconds = Number(process.argv[2] || 8);
const HEAP_FRAMES = 600;
const TOP_SITES = 6;
const ROUNDS = Number(process.env.ROUNDS || 2);
const HEAP_AFTER = Number(process.env.HEAP_AFTER || 3);
const root = fileURLToPath(new URL('..', import.meta.url));
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const chromiumPath = process.env.CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();

const server = await serve(root);
const games = [{ name: 'game', server, url: `${server.url}web/dist/index.html` }];
for (const arg of process.argv.slice(3)) {
  const [name, dist] = arg.split('=');
  const other = await serve(path.resolve(dist));
  games.push({ name: `game-${name}`, server: other, url: `${other.url}index.html` });
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'blockrise-bench-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath,
  headless: true,
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-sync'],
  ...PHONE,
});

// The counters a page keeps: frames drawn and ms of its own work.
const kind = (name) => (name.startsWith('game') ? 'game' : 'bare');
const counters = {
  game: () => ({ frames: window.blockrise.frames, work: window.blockrise.work }),
  bare: () => ({ frames: window.bare.frames, work: window.bare.work }),
};

async function open(url, ready, settle = 3) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(url);
  await page.waitForFunction(ready, null, { timeout: 30000 });
  await page.waitForTimeout(settle * 1000);
  return { page, cdp };
}

async function measure(name, url, ready, rate) {
  const { page, cdp } = await open(url, ready);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await cdp.send('Performance.enable');
  const task = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const a = await page.evaluate(counters[kind(name)]);
  const taskA = await task();
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const b = await page.evaluate(counters[kind(name)]);
  const taskB = await task();
  const wall = (Date.now() - t0) / 1000;
  const frames = b.frames - a.frames;
  console.log(JSON.stringify({
    page: kind(name),
    ...(name.startsWith('game-') ? { build: name.slice(5) } : {}),
    throttling: rate,
    fps: +(frames / wall).toFixed(1),
    own_ms_per_frame: +((b.work - a.work) / Math.max(frames, 1)).toFixed(2),
    main_thread_ms_per_frame: +(((taskB - taskA) * 1000) / Math.max(frames, 1)).toFixed(2),
  }));
  await page.close();
}

// A sampled allocation's site: function, file and line.
function site(frame) {
  const file = frame.url.split('/').pop() || '(native)';
  return `${frame.functionName || '(anonymous)'} ${file}:${frame.lineNumber + 1}`;
}

// Bytes the sampling profile holds, by site, largest first.
function sites(profile) {
  const by = new Map();
  const walk = (node) => {
    if (node.selfSize > 0) by.set(site(node.callFrame), (by.get(site(node.callFrame)) || 0) + node.selfSize);
    node.children.forEach(walk);
  };
  walk(profile.head);
  return [...by].sort((a, b) => b[1] - a[1]);
}

async function heap(name, url, ready) {
  const { page, cdp } = await open(url, ready, HEAP_AFTER);
  const frames = () => page.evaluate(counters[kind(name)]).then((c) => c.frames);
  const used = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    return (await cdp.send('Runtime.getHeapUsage')).usedSize;
  };
  await cdp.send('HeapProfiler.enable');
  const usedA = await used();
  // Every 512 bytes allocated, one sample, kept even when a GC took its object.
  await cdp.send('HeapProfiler.startSampling', {
    samplingInterval: 512,
    includeObjectsCollectedByMajorGC: true,
    includeObjectsCollectedByMinorGC: true,
  });
  const a = await frames();
  while ((await frames()) < a + HEAP_FRAMES) await page.waitForTimeout(200);
  const { profile } = await cdp.send('HeapProfiler.stopSampling');
  const drawn = (await frames()) - a;
  const usedB = await used();
  const all = sites(profile);
  const total = all.reduce((t, [, bytes]) => t + bytes, 0);
  console.log(JSON.stringify({
    page: kind(name),
    ...(name.startsWith('game-') ? { build: name.slice(5) } : {}),
    heap_frames: drawn,
    allocated_bytes_per_frame: Math.round(total / drawn),
    retained_kb: +((usedB - usedA) / 1024).toFixed(1),
    top_sites: all.slice(0, TOP_SITES).map(([s, bytes]) => `${s} ${Math.round(bytes / drawn)} B/frame`),
  }));
  await page.close();
}

const gameReady = () => window.blockrise && window.blockrise.frames > 0;
const bareReady = () => window.bare && window.bare.frames > 0;
const AUTOPLAY = '?autoplay&seed=1&date=2027-03-05';
try {
  for (const rate of [1, 4]) {
    for (let round = 0; round < (games.length > 1 ? ROUNDS : 1); round += 1) {
      for (const g of games) await measure(g.name, `${g.url}${AUTOPLAY}`, gameReady, rate);
      if (round === 0) await measure('bare', `${server.url}bench/bare_page.html`, bareReady, rate);
    }
  }
  for (const g of games) await heap(g.name, `${g.url}${AUTOPLAY}`, gameReady);
  await heap('bare', `${server.url}bench/bare_page.html`, bareReady);
} finally {
  await context.close();
  for (const g of games) await g.server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
