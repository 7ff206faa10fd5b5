// The page served by the leaderboard server uses it: the test starts
// redis-server and blockrise-server (scripts/serve.sh) on free loopback
// ports in a temporary folder, then plays the page in headless Chromium.
//   node --test web/test/online.mjs   (needs web/dist/, build/debug/server/blockrise-server, chromium)
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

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

async function answers(url, within) {
  const until = Date.now() + within;
  while (Date.now() < until) {
    const ok = await fetch(url).then((r) => r.ok, () => false);
    if (ok) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  return false;
}

let folder;
let serve;
let url;
let context;
let page;

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'blockrise-online-'));
  const [port, redisPort] = [await freePort(), await freePort()];
  serve = spawn('bash', [path.join(ROOT, 'scripts/serve.sh'), SERVER, path.join(folder, 'serve'), String(port), String(redisPort)],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  url = `http://127.0.0.1:${port}`;
  assert.ok(await answers(`${url}/api/v1/health`, 20000), 'the server answers');
  const chromiumPath = process.env.CHROMIUM
    || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
  context = await chromium.launchPersistentContext(path.join(folder, 'chromium'), {
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-sync'],
    ...PHONE,
  });
  page = context.pages()[0] || (await context.newPage());
  page.setDefaultTimeout(20000);
});

after(async () => {
  await context?.close();
  if (serve && serve.exitCode === null) {
    const gone = new Promise((r) => serve.once('exit', r));
    serve.kill('SIGTERM');
    await gone;
  }
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

const hook = (fn, arg) => page.evaluate(fn, arg);
const node = (name) => hook((n) => window.blockrise.node(n), name);

async function touch(name) {
  const n = await node(name);
  assert.ok(n.ok && n.shown, `${name} is on screen`);
  const p = await hook(([x, y]) => window.blockrise.toClient(x, y), [n.x + n.w / 2, n.y + n.h / 2]);
  await page.touchscreen.tap(p.x, p.y);
}

// A new player's first game: the tutorial's four shots from a fresh page, so
// the game's log runs from its start and the server's replay reaches its score.
async function playFirstGame() {
  await page.goto(`${url}/?seed=1&date=2027-03-05`);
  await hook(() => localStorage.clear());
  await page.reload();
  await openedGame();
  for (const lane of ['btn_lane2', 'btn_lane2', 'btn_lane4', 'btn_lane3']) {
    await touch(lane);
    await hook(() => window.blockrise.advance(4));
  }
}

// The page again, the game picked up from localStorage with its log.
async function reopenGame() {
  await page.reload();
  await openedGame();
}

// To the game screen past the start panel, the server's answer in hand.
async function openedGame() {
  await page.waitForFunction(() => window.blockrise && window.blockrise.firstFrame !== null);
  await page.waitForFunction(() => window.blockrise.servicesThere());
  await hook(() => window.blockrise.advance(9.6));
  await touch('Button_start');
  await hook(() => window.blockrise.advance(0.6));
}

async function rankingList() {
  await touch('btn_ranking');
  await page.waitForFunction(() => window.blockrise.node('LocalLeaderboard').ok);
  return hook(() => window.blockrise.node('Row_1_player').text);
}

test('the ranking button signs in once, submits and shows the server\'s list', async () => {
  await playFirstGame();
  const score = (await node('lbl_score')).text;
  assert.notEqual(score, '0');
  const me = await rankingList();
  assert.match(me, /^Player \d{4}$/);
  assert.equal((await node('Row_1_score')).text, score);
  assert.equal((await node('LocalLeaderboard_subtitle')).text, 'Best scores online');
  const player = await hook(() => JSON.parse(localStorage.getItem('blockrise-online-player')));
  assert.equal(player.displayName, me);
  // The game's own files hold nothing of the player.
  const save = await hook(() => localStorage.getItem('mn6.json') || '');
  assert.ok(!save.includes(player.token) && !save.includes(player.id));

  // A later visit reuses the player: still one row, the same one.
  await reopenGame();
  assert.equal(await rankingList(), me);
  assert.equal((await node('Row_2')).ok, false);
  const again = await hook(() => JSON.parse(localStorage.getItem('blockrise-online-player')));
  assert.equal(again.id, player.id);
});
