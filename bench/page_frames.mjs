// The page in headless Chromium on a phone's screen (390 x 844 at 3x), the
// game playing itself beside bench/bare_page.html, at full speed and at 4x
// CPU throttling (a mid-range phone): frames drawn a second, and the
// main-thread work per drawn frame, the page's own (its frame callbacks) and
// all of it (Chromium's task time). Prints one JSON line per page and rate.
//   node bench/page_frames.mjs SECONDS   (needs web/dist/ and chromium on PATH)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from '../web/test/node_modules/playwright-core/index.mjs';
import { serve } from '../web/test/serve.mjs';

const seconds = Number(process.argv[2] || 8);
const root = fileURLToPath(new URL('..', import.meta.url));
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const chromiumPath = process.env.CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();

const server = await serve(root);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'blockrise-bench-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath,
  headless: true,
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-sync'],
  ...PHONE,
});

// The counters a page keeps: frames drawn and ms of its own work.
const counters = {
  game: () => ({ frames: window.blockrise.frames, work: window.blockrise.work }),
  bare: () => ({ frames: window.bare.frames, work: window.bare.work }),
};

async function measure(name, url, ready, rate) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(url);
  await page.waitForFunction(ready, null, { timeout: 30000 });
  await page.waitForTimeout(3000);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await cdp.send('Performance.enable');
  const task = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const a = await page.evaluate(counters[name]);
  const taskA = await task();
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const b = await page.evaluate(counters[name]);
  const taskB = await task();
  const wall = (Date.now() - t0) / 1000;
  const frames = b.frames - a.frames;
  console.log(JSON.stringify({
    page: name,
    throttling: rate,
    fps: +(frames / wall).toFixed(1),
    own_ms_per_frame: +((b.work - a.work) / Math.max(frames, 1)).toFixed(2),
    main_thread_ms_per_frame: +(((taskB - taskA) * 1000) / Math.max(frames, 1)).toFixed(2),
  }));
  await page.close();
}

try {
  for (const rate of [1, 4]) {
    await measure('game', `${server.url}web/dist/index.html?autoplay&seed=1&date=2027-03-05`,
      () => window.blockrise && window.blockrise.frames > 0, rate);
    await measure('bare', `${server.url}bench/bare_page.html`, () => window.bare && window.bare.frames > 0, rate);
  }
} finally {
  await context.close();
  await server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
