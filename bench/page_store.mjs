// The page's store in headless Chromium: a turn's writes through web/store.js
// (the log's append of one choice, then the 0.8 KB save) at 10, 1,000 and
// 10,000 turns into one game, in a database of their own. Each turn is timed
// on the main thread (the calls) and until it has landed (a read after it
// sees it). One JSON line on stdout.
//   node bench/page_store.mjs   (needs web/dist/, web/test's packages and chromium)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { chromium } from '../web/test/node_modules/playwright-core/index.mjs';
import { DIST, serve } from '../web/test/serve.mjs';

const chromiumPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const server = await serve(DIST);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'blockrise-bench-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath,
  headless: true,
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking'],
});
try {
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(`${server.url}?seed=1&date=2027-03-05`);
  await page.waitForFunction(() => window.blockrise && window.blockrise.firstFrame !== null);
  const result = await page.evaluate(async () => {
    const AT = [10, 1000, 10000];
    const WINDOW = 40;
    const store = await window.BlockriseStore.open({
      name: 'blockrise-bench', isGameFile: () => false, growing: (n) => n === 'mn6.log', full: () => {},
    });
    const save = `{"score":${'1'.repeat(800)}}`;
    const line = '["shoot",3]\n';
    store.write('mn6.log', '{"blockrise_log":2,"seed":"0000000000000007","balance":0}\n');
    const windows = {};
    for (let turn = 0; turn < AT[AT.length - 1] + WINDOW; turn += 1) {
      const began = performance.now();
      store.append('mn6.log', line);
      store.write('mn6.json', save);
      const called = performance.now();
      await store.read('mn6.json');
      const at = AT.find((a) => turn >= a && turn < a + WINDOW);
      if (at !== undefined) (windows[at] ||= []).push([called - began, performance.now() - began]);
    }
    const logBytes = (await store.read('mn6.log')).length;
    store.db.close();
    await new Promise((resolve) => {
      const r = indexedDB.deleteDatabase('blockrise-bench');
      r.onsuccess = r.onerror = r.onblocked = () => resolve();
    });
    const median = (v) => v.sort((a, b) => a - b)[Math.floor(v.length / 2)];
    const out = { bytes_per_turn: line.length + save.length, log_bytes: logBytes };
    for (const at of AT) {
      out[`at_${at}`] = { turn: at, main_ms: median(windows[at].map((w) => w[0])), landed_ms: median(windows[at].map((w) => w[1])) };
    }
    out.ratio_landed = out.at_10000.landed_ms / out.at_10.landed_ms;
    return out;
  });
  console.log(JSON.stringify(result));
} finally {
  await context.close();
  await server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
