// The page in headless Chromium on a phone-sized touch screen: it starts
// fast, takes real taps where the buttons are drawn, plays, keeps the game
// in IndexedDB across a reload (and moves what localStorage held there),
// says so when the origin is full, takes the back key, and leaves a
// screenshot of the game as a player sees it (build/web-test/phone.png, or
// BLOCKRISE_SCREENSHOT; `make screenshots` puts them in docs/).
//   node --test web/test/browser.mjs     (needs web/dist/ and chromium on PATH)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { DIST, serve } from './serve.mjs';

const SHOT =
  process.env.BLOCKRISE_SCREENSHOT || fileURLToPath(new URL('../../build/web-test/phone.png', import.meta.url));
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const QUERY = '?seed=1&date=2027-03-05';
const MAX_DIST_BYTES = 2 * 1024 * 1024;

// Users' browsers live in different places: a setting, or chromium on PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
      .toString()
      .trim();
  } catch {
    throw new Error('no chromium on PATH; install it or set CHROMIUM');
  }
}

let server;
let context;
let page;
let profile;

before(async () => {
  server = await serve(DIST);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'blockrise-chromium-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    // The sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    ...PHONE,
  });
  page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  page.setDefaultTimeout(20000);
});

after(async () => {
  await context?.close();
  await server?.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

const hook = (fn, arg) => page.evaluate(fn, arg);
const state = () => hook(() => window.blockrise.state());
const advance = (s) => hook((t) => window.blockrise.advance(t), s);
// A file as the page's IndexedDB holds it, once the writes begun before have landed.
const stored = (name) => hook((n) => window.blockrise.stored(n), name);
// The core's copy of a file and the stored one, taken at one moment.
const bothCopies = (name) => hook((n) => {
  const core = window.blockrise.file(n);
  return window.blockrise.stored(n).then((kept) => [core, kept]);
}, name);

// The game's files gone from the page's IndexedDB, as for a player who never played.
const forget = () => page.evaluate(() => new Promise((resolve, reject) => {
  const r = indexedDB.open('blockrise', 1);
  r.onupgradeneeded = () => r.result.createObjectStore('files');
  r.onerror = () => reject(r.error);
  r.onsuccess = () => {
    const tx = r.result.transaction('files', 'readwrite');
    tx.objectStore('files').clear();
    tx.oncomplete = () => {
      r.result.close();
      resolve();
    };
    tx.onabort = () => reject(tx.error);
  };
}));

// The log's records in the page's IndexedDB.
const logRecords = () => page.evaluate(() => new Promise((resolve, reject) => {
  const r = indexedDB.open('blockrise', 1);
  r.onerror = () => reject(r.error);
  r.onsuccess = () => {
    const q = r.result.transaction('files').objectStore('files')
      .count(IDBKeyRange.bound(['mn6.log', 0], ['mn6.log', Infinity]));
    q.onsuccess = () => {
      r.result.close();
      resolve(q.result);
    };
    q.onerror = () => reject(q.error);
  };
}));

async function open() {
  await page.goto(server.url + QUERY);
  await page.waitForFunction(() => window.blockrise && (window.blockrise.firstFrame !== null || window.blockrise.error));
  const error = await hook(() => window.blockrise.error);
  assert.equal(error, undefined);
}

// A finger on the node's middle, where the canvas shows it.
async function touch(name) {
  const n = await hook((p) => window.blockrise.node(p), name);
  assert.ok(n.ok && n.shown, `${name} is on screen: ${JSON.stringify(n)}`);
  const p = await hook(([x, y]) => window.blockrise.toClient(x, y), [n.x + n.w / 2, n.y + n.h / 2]);
  await page.touchscreen.tap(p.x, p.y);
}

// The lane the game lets the player shoot into (the tutorial opens one at a time).
async function openLane() {
  for (let lane = 1; lane <= 5; lane += 1) {
    const n = await hook((p) => window.blockrise.node(p), `btn_lane${lane}`);
    if (n.shown && n.enabled) return lane;
  }
  return 0;
}

test('web/dist/ is under 2 MiB', () => {
  let total = 0;
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else total += fs.statSync(p).size;
    }
  };
  walk(DIST);
  console.log(`web/dist/: ${total} bytes`);
  assert.ok(total < MAX_DIST_BYTES, `${total} bytes`);
});

test('the first frame is drawn within 1 s of navigation, sized to the phone', async () => {
  await open();
  const t = await hook(() => window.blockrise.firstFrame);
  console.log(`first frame: ${t.toFixed(0)} ms after navigation`);
  assert.ok(t < 1000, `${t} ms`);
  const size = await page.evaluate(() => {
    const c = document.getElementById('game');
    return [c.width, c.height];
  });
  assert.deepEqual(size, [390 * 3, 844 * 3]);
  assert.equal(await hook(() => window.blockrise.screen()), 'Scn_splash');
  assert.equal(await hook(() => window.blockrise.persist), null, 'nothing asked before a turn');
});

test('taps go through the launch and the start panel', async () => {
  await advance(9.6);
  assert.equal(await hook(() => window.blockrise.screen()), 'Scn_Home');
  await touch('Button_start');
  await advance(0.6);
  const s = await state();
  assert.equal(s.fields.cycle_running, false);
  assert.equal((await hook((p) => window.blockrise.node(p), 'Node_Start')).shown, false);
});

test('shots tapped on their lanes land, merge and score', async () => {
  const shots = [];
  for (let i = 0; i < 3; i += 1) {
    const lane = await openLane();
    assert.ok(lane > 0, 'a lane is open');
    const next = (await state()).fields.nextNumber;
    await touch(`btn_lane${lane}`);
    assert.ok((await hook(() => window.blockrise.played)).includes('bip0'), 'the shot was heard');
    await advance(4);
    shots.push({ lane, next, after: await state() });
  }
  const [first, second] = shots;
  assert.equal(first.after.board[first.lane - 1][0], first.next);
  // The tutorial's second shot goes where the first went, with the same block: they merge.
  assert.equal(second.lane, first.lane);
  assert.equal(second.next, first.next);
  assert.equal(second.after.board[second.lane - 1][0], first.next + 1);
  assert.ok(second.after.globals.score > 0);
  const last = shots[2].after;
  assert.equal(last.fields.cycle_running, false);
  assert.notEqual(await hook(() => window.blockrise.persist), null, 'the save was asked to be kept');
  const kept = await stored('mn6.json');
  assert.equal(kept, await hook(() => window.blockrise.file('mn6.json')), 'the page kept what the core wrote');
  const saved = JSON.parse(kept);
  assert.equal(saved.score, last.globals.score);
  assert.deepEqual(
    saved.LanesArray.slice(1, 6).map((l) => l.slice(1, 8).map((c) => c[2])),
    last.board,
  );
});

test('a reload brings the game back from IndexedDB', async () => {
  const before = await state();
  await open();
  await advance(9.6);
  const s = await state();
  assert.equal(s.screen, 'Scn_Home');
  assert.deepEqual(s.board, before.board);
  assert.equal(s.globals.score, before.globals.score);
  assert.equal(s.globals.bestScore, before.globals.bestScore);
});

test('Escape and the browser back are the back key', async () => {
  const dialog = () => hook(() => window.blockrise.node('Node_backButton').shown);
  await touch('Button_start');
  await advance(0.6);
  await page.keyboard.press('Escape');
  assert.equal(await dialog(), true);
  await touch('btn_quit_no');
  assert.equal(await dialog(), false);
  const url = page.url();
  await page.goBack();
  await page.waitForFunction(() => window.blockrise.node('Node_backButton').shown);
  assert.equal(page.url(), url, 'the page stayed');
  await touch('btn_quit_no');
  assert.equal(await dialog(), false);
});

test('a screenshot of the game on the phone, a few turns on', async () => {
  for (const lane of [1, 3, 5, 2, 3, 4, 1, 5, 3]) {
    await touch(`btn_lane${lane}`);
    await advance(3);
  }
  await page.waitForTimeout(300);
  fs.mkdirSync(path.dirname(SHOT), { recursive: true });
  await page.screenshot({ path: SHOT });
  assert.ok(fs.statSync(SHOT).size > 10000);
});

// Save-file text for a game under way (past the tutorial) whose cell at
// lane, row (from 1) holds block id cell(lane, row).
function gameSave(cell, sound = 1) {
  const lanes = [];
  for (let lane = 0; lane < 7; lane += 1) {
    const rows = [];
    for (let row = 0; row < 9; row += 1) {
      const playing = lane >= 1 && lane <= 5 && row >= 1 && row <= 7;
      rows.push(playing ? [61 + 92 * (lane - 1), 80 + 92 * (row - 1), cell(lane, row)] : [0, 0, 0]);
    }
    lanes.push(rows);
  }
  return JSON.stringify({
    sound, myLevel: 'A', score: 5000, bestScore: 9000, myDiamonds: 0, LanesArray: lanes,
    maxOcta: 9, myScoreMultiplier: 1, gameover: 0, numbers: [2, 3, 4, 5, 6, 7], day: 5, month: 3,
  });
}

// A board full but for lane 5's bottom cell, a checkerboard of 128A and
// 256A that no block of the spawn set merges with.
const fullBoardSave = () => gameSave((lane, row) => (lane === 5 && row === 7 ? 0 : 8 + ((lane + row) % 2)));

// What a phone does to a page it sends to the background or brings back.
async function setHidden(hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page stands still and silent: the game-over offer counts nothing down', async () => {
  await page.evaluate((text) => localStorage.setItem('mn6.json', text), fullBoardSave());
  await open();
  await advance(9.6);
  await touch('Button_start');
  await advance(0.6);
  // The block after the shot is another than the shot's: it fits nowhere.
  const next = (await state()).fields.nextNumber;
  await hook((i) => window.blockrise.rand(i), (next - 2 + 1) % 6);
  await touch('btn_lane5');
  await advance(0.6);
  const offer = () => hook(() => window.blockrise.node('Node_GameOver1').shown);
  const left = async () => (await hook(() => window.blockrise.node('Label_GO_remainingTime'))).text;
  assert.equal(await offer(), true);
  await setHidden(true);
  const before = await left();
  const time = (await state()).time;
  assert.notEqual(await hook(() => window.blockrise.audioState()), 'running');
  await page.waitForTimeout(2500);
  assert.equal((await state()).time, time);
  assert.equal(await left(), before);
  await setHidden(false);
  await page.waitForTimeout(1500);
  assert.ok((await state()).time > time + 1, 'the clock goes on once shown');
  assert.equal(await offer(), true);
  assert.ok(Number(await left()) < Number(before));
});

test('the page installs: Chromium finds no installability errors and the worker controls the page', async () => {
  await open();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const cdp = await context.newCDPSession(page);
  try {
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { errors } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
  } finally {
    await cdp.detach();
  }
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));
});

test('offline, a reload plays a turn and keeps the save', async () => {
  // A fresh game: the core picks a game up from its log as well as from its save.
  await forget();
  await context.setOffline(true);
  try {
    await open();
    await advance(9.6);
    await touch('Button_start');
    await advance(0.6);
    const lane = await openLane();
    assert.ok(lane > 0, 'a lane is open');
    const next = (await state()).fields.nextNumber;
    await touch(`btn_lane${lane}`);
    await advance(4);
    const played = await state();
    assert.equal(played.board[lane - 1][0], next);
    const kept = JSON.parse(await stored('mn6.json'));
    assert.equal(kept.LanesArray[lane][1][2], next);
    await open();
    await advance(9.6);
    assert.deepEqual((await state()).board, played.board);
  } finally {
    await context.setOffline(false);
  }
});

const SIZES = [
  [360, 780],
  [390, 844],
  [430, 932],
];

// The canvas's top and bottom rows of pixels, each as the colours found in it.
const edgeColours = () =>
  page.evaluate(() => {
    const c = document.getElementById('game');
    const ctx = c.getContext('2d');
    const colours = (y) => {
      const d = ctx.getImageData(0, y, c.width, 1).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4) seen.add(`${d[i]},${d[i + 1]},${d[i + 2]}`);
      return [...seen];
    };
    return { top: colours(0), bottom: colours(c.height - 1) };
  });

// Runs the page's autoplayer on in steps of virtual time until `done` answers true.
async function autoplayUntil(done, steps) {
  for (let i = 0; i < steps && !(await done()); i += 1) await advance(60);
}

const gameOf = (s) => ({ board: s.board, score: s.globals.score, diamonds: s.globals.myDiamonds });
const unlogged = (s) => s.log.some((line) => line.includes('No game log leads'));

test('a long autoplayed run keeps its save and its log, appended as records, across a reload', async () => {
  await forget();
  await page.goto(`${server.url}${QUERY}&autoplay`);
  await page.waitForFunction(() => window.blockrise && window.blockrise.firstFrame !== null);
  await autoplayUntil(async () => (await hook(() => window.blockrise.file('mn6.log') || '')).split('\n').length > 150, 60);
  for (const name of ['mn6.json', 'mn6.log']) {
    const [core, kept] = await bothCopies(name);
    assert.equal(kept, core, `${name} as the core wrote it`);
  }
  await open();
  await advance(9.6);
  assert.equal(unlogged(await state()), false, 'the reload picked the log up');
  const records = await logRecords();
  assert.ok(records > 100, `the log is ${records} records`);
  await touch('Button_start');
  await advance(0.6);
  // A lane that takes the shot: the run may have left the first one full.
  const s = await state();
  const takes = (lane) => s.board[lane - 1].includes(0) || s.board[lane - 1][6] === s.fields.nextNumber;
  let lane = 0;
  for (let l = 1; l <= 5 && lane === 0; l += 1) {
    const n = await hook((p) => window.blockrise.node(p), `btn_lane${l}`);
    if (n.shown && n.enabled && takes(l)) lane = l;
  }
  assert.ok(lane > 0, 'a lane takes the shot');
  await touch(`btn_lane${lane}`);
  await advance(4);
  const [core, kept] = await bothCopies('mn6.log');
  assert.equal(kept, core);
  assert.equal(await logRecords(), records + 1, 'the turn appended one record');
});

test('the files localStorage held move to IndexedDB once, set-aside copies too, and the game plays on', async () => {
  const files = {
    'mn6.json': await hook(() => window.blockrise.file('mn6.json')),
    'mn6.log': await hook(() => window.blockrise.file('mn6.log')),
    'mn6.json.corrupt-20260101-000000': '{"score":',
  };
  const before = gameOf(await state());
  await forget();
  await page.evaluate((f) => Object.entries(f).forEach(([k, v]) => localStorage.setItem(k, v)), files);
  await open();
  await advance(9.6);
  const moved = await state();
  assert.equal(unlogged(moved), false, 'the moved log leads to the moved save');
  assert.deepEqual(gameOf(moved), before);
  assert.deepEqual(await page.evaluate((names) => names.map((n) => localStorage.getItem(n)), Object.keys(files)), [null, null, null]);
  assert.equal(await stored('mn6.json.corrupt-20260101-000000'), files['mn6.json.corrupt-20260101-000000']);
  await touch('Button_start');
  await advance(0.6);
  await touch(`btn_lane${await openLane()}`);
  await advance(4);
  const played = gameOf(await state());
  await open();
  await advance(9.6);
  assert.deepEqual(gameOf(await state()), played, 'the game goes on from IndexedDB, not from a second move');
});

test('a full origin: one message in the game, and the save is still kept', async () => {
  await forget();
  await page.goto(`${server.url}${QUERY}&autoplay`);
  await page.waitForFunction(() => window.blockrise && window.blockrise.firstFrame !== null);
  // The page is told 40 KiB are left, less than it keeps for the save, however
  // much it writes. Not a quota of Chromium's: its count of IndexedDB moves by
  // hundreds of KiB as the database compacts, whatever the page writes, so a
  // quota a few saves above it refuses the save by chance.
  await page.evaluate(() => {
    const estimate = navigator.storage.estimate.bind(navigator.storage);
    navigator.storage.estimate = () => estimate().then((e) => ({ ...e, quota: e.usage + 40 * 1024 }));
  });
  await autoplayUntil(() => hook(() => window.blockrise.storageFull !== null), 40);
  assert.equal(await hook(() => window.blockrise.storageFull), 'log');
  const note = await page.evaluate(() => {
    const n = document.getElementById('storage-note');
    return { shown: !n.hidden && n.getBoundingClientRect().height > 0, text: n.textContent };
  });
  assert.ok(note.shown, 'the message is on screen');
  assert.match(note.text, /^Storage is full\. Your game is saved/);
  await advance(10);
  const [core, kept] = await bothCopies('mn6.json');
  assert.equal(kept, core, 'the save is kept');
  assert.equal(await stored('mn6.log'), null, 'a log with a hole is not kept');
  assert.equal(await hook(() => window.blockrise.storageFull), 'log', 'and the save was never refused');
});

test('phones of three sizes show the game edge to edge, the top bar at the top, fingertip buttons', async () => {
  const board = [[2, 3, 5], [4], [6, 2], [], [3, 7, 4, 2]];
  await page.evaluate((text) => localStorage.setItem('mn6.json', text), gameSave((lane, row) => board[lane - 1][row - 1] || 0));
  await open();
  await advance(9.6);
  await touch('Button_start');
  await advance(0.6);
  for (let i = 0; i < 3; i += 1) {
    await touch(`btn_lane${await openLane()}`);
    await advance(4);
  }
  for (const [width, height] of SIZES) {
    await page.setViewportSize({ width, height });
    await page.waitForFunction(([w, h]) => {
      const c = document.getElementById('game');
      return c.width === w * 3 && c.height === h * 3;
    }, [width, height]);
    await advance(0.1);
    await page.waitForTimeout(300);
    const edges = await edgeColours();
    assert.deepEqual(edges, { top: ['27,31,59'], bottom: ['27,31,59'] }, `${width}x${height}: the backdrop at both edges`);
    const bar = await hook((p) => window.blockrise.node(p), 'Node_scoreBox');
    const top = await hook(([x, y]) => window.blockrise.toClient(x, y), [bar.x, bar.y]);
    assert.ok(top.y < 0.08 * height, `${width}x${height}: the top bar starts ${top.y} px down`);
    // CSS pixels per design unit: the design's 576 span the screen's width.
    const css = width / 576;
    const buttons = await hook(() => window.blockrise.buttons());
    assert.ok(buttons.some((b) => b.path.endsWith('btn_menu')));
    for (const b of buttons) {
      assert.ok(b.w * css >= 44 && b.h * css >= 44, `${b.path}: ${b.w} x ${b.h} units`);
    }
    const shot = path.join(path.dirname(SHOT), `phone-${width}x${height}.png`);
    await page.screenshot({ path: shot });
  }
  await page.setViewportSize(PHONE.viewport);
});

test('a phone held sideways shows the card asking for it upright, and the game waits under it', async () => {
  await openWith(fromLanes([[2], [], [], [], []]));
  const card = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  assert.equal(await card(), false, 'upright: the game');
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  await page.screenshot({ path: path.join(path.dirname(SHOT), 'phone-sideways.png') });
  const text = await page.evaluate(() => document.getElementById('turn').textContent);
  assert.match(text, /Turn your phone upright/);
  const time = (await state()).time;
  await page.waitForTimeout(1200);
  assert.equal((await state()).time, time, 'the clock stands still sideways');
  await page.setViewportSize(PHONE.viewport);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none');
  await page.waitForTimeout(1200);
  assert.ok((await state()).time > time + 0.5, 'upright again, the game goes on');
  assert.equal(await card(), false);
});

const fromLanes = (lanes, sound = 1) => gameSave((lane, row) => lanes[lane - 1][row - 1] || 0, sound);

async function openWith(save) {
  await page.evaluate((text) => localStorage.setItem('mn6.json', text), save);
  await open();
  await advance(9.6);
  await touch('Button_start');
  await advance(0.6);
}

test('keys reach the lanes, as in the window', async () => {
  await openWith(fromLanes([[9], [8], [], [8], [9]]));
  const next = (await state()).fields.nextNumber;
  await page.keyboard.press('3');
  await advance(4);
  assert.equal((await state()).board[2][0], next);
  // Keys with a modifier are the browser's.
  await page.keyboard.press('Control+4');
  await advance(4);
  assert.equal((await state()).board[3][1], 0);
});

test('under the settings, a browser that may clear the storage is told how to keep the game', async () => {
  const noteShown = (shown) => page.waitForFunction(
    (want) => document.getElementById('keep-note').hidden === !want, shown, { timeout: 5000 });
  await openWith(fromLanes([[], [], [], [], []]));
  for (const answer of ['granted', 'refused']) {
    // The browser's answer to keeping the storage for good.
    await hook((a) => { window.blockrise.persist = a; }, answer);
    await touch('btn_menu');
    await advance(1);
    await noteShown(answer === 'refused');
    await touch('btn_settings_back');
    await advance(1);
    await noteShown(false);
  }
});

test('a combo buzzes where the browser can, unless the sound is off', async () => {
  await openWith(fromLanes([[], [], [], [], []]));
  const next = (await state()).fields.nextNumber;
  for (const sound of [1, 0]) {
    // The shot merges with the block above, and that with the one above it.
    await openWith(fromLanes([[next + 1, next], [], [], [], []], sound));
    assert.equal((await state()).fields.nextNumber, next, 'the same seed, the same first block');
    await hook(() => window.blockrise.buzzed.splice(0));
    await page.keyboard.press('1');
    await advance(4);
    assert.equal((await state()).board[0][0], next + 2);
    assert.deepEqual(await hook(() => window.blockrise.buzzed), sound ? ['bip2'] : []);
  }
});

test('the quit confirmation leaves the tab visibly: back where the player came from, or a farewell', async () => {
  const main = page;
  // The save of the tests before carries the game past the tutorial.
  const quit = async (navigate = true) => {
    if (navigate) await open();
    else await page.waitForFunction(() => window.blockrise && window.blockrise.firstFrame !== null);
    await advance(9.6);
    await touch('Button_start');
    await advance(0.6);
    await page.keyboard.press('Escape');
    await touch('btn_quit_yes');
  };
  page = await context.newPage();
  try {
    await page.goto('about:blank');
    await quit();
    await page.waitForURL('about:blank');
    await page.close();
    // A tab opened on the game has nowhere to go back to.
    [page] = await Promise.all([
      context.waitForEvent('page'),
      main.evaluate((url) => window.open(url, '_blank'), server.url + QUERY),
    ]);
    await quit(false);
    await page.waitForSelector('#farewell:not([hidden])');
    assert.equal(await page.isVisible('text=You can close this tab.'), true);
    assert.equal(await page.isVisible('#game'), false);
    await page.waitForTimeout(800);
    assert.equal(page.url(), server.url + QUERY, 'the finger that quit does not play again');
  } finally {
    if (page !== main) await page.close();
    page = main;
  }
});

// Frames a second, main-thread work a frame (Chromium's own task time, the
// canvas's compositing included) and the page's own work a frame (its
// frame callbacks: the core and the painter) of a fresh page left to run in
// real time, from `from` to `from + seconds` after its first frame. Printed,
// not judged: timings of a shared machine belong in benchmarks.
async function frameCost(query, from, seconds) {
  const p = await context.newPage();
  try {
    const cdp = await context.newCDPSession(p);
    await cdp.send('Performance.enable');
    await p.goto(server.url + query);
    await p.waitForFunction(() => window.blockrise && window.blockrise.firstFrame !== null);
    await p.waitForTimeout(from * 1000);
    const sample = async () => {
      const { metrics } = await cdp.send('Performance.getMetrics');
      const task = metrics.find((m) => m.name === 'TaskDuration').value;
      const [frames, ticks, work, now] = await p.evaluate(() => [
        window.blockrise.frames, window.blockrise.ticks, window.blockrise.work, performance.now()]);
      return { task, frames, ticks, work, now };
    };
    const a = await sample();
    await p.waitForTimeout(seconds * 1000);
    const b = await sample();
    const frames = b.frames - a.frames;
    return {
      fps: (frames * 1000) / (b.now - a.now),
      ticksPerSecond: ((b.ticks - a.ticks) * 1000) / (b.now - a.now),
      taskMs: frames > 0 ? ((b.task - a.task) * 1000) / frames : NaN,
      pageMs: frames > 0 ? (b.work - a.work) / frames : NaN,
      screen: await p.evaluate(() => window.blockrise.screen()),
    };
  } finally {
    await p.close();
  }
}

test('the static layer keeps the picture: autoplayed frames look as drawing every item gives', async () => {
  await page.goto(`${server.url}${QUERY}`);
  await forget();
  await page.goto(`${server.url}${QUERY}&autoplay`);
  await page.waitForFunction(() => window.blockrise && window.blockrise.firstFrame !== null);
  await advance(12);
  const differing = await hook(() => {
    const c = document.getElementById('game');
    const ctx = c.getContext('2d');
    const pixels = () => ctx.getImageData(0, 0, c.width, c.height).data;
    const frames = [];
    for (let frame = 1; frame <= 900; frame += 1) {
      window.blockrise.advance(1 / 60);
      if (frame % 10 !== 0) continue;
      const kept = pixels();
      window.blockrise.drawAfresh();
      const afresh = pixels();
      let n = 0;
      for (let i = 0; i < kept.length; i += 1) if (kept[i] !== afresh[i]) n += 1;
      frames.push(n);
    }
    return frames;
  });
  assert.equal(differing.length, 90);
  assert.deepEqual(differing, differing.map(() => 0), 'channels that differ, frame by frame');
});

test('frame cost on the phone: the launch animation and autoplay', async () => {
  const report = (what, c) => {
    const line =
      `${what} (${c.screen}): ${c.ticksPerSecond.toFixed(1)} frame callbacks a second, ` +
      `${c.fps.toFixed(1)} frames drawn (those with a change), ${c.taskMs.toFixed(2)} ms of ` +
      `main-thread work a frame drawn, ${c.pageMs.toFixed(2)} ms of it the page's own`;
    console.log(line);
  };
  const launch = await frameCost(QUERY, 1, 4);
  report('launch animation', launch);
  assert.ok(launch.fps > 0, 'the launch animated');
  const autoplay = await frameCost(`${QUERY}&autoplay`, 14, 6);
  report('autoplay', autoplay);
  assert.ok(autoplay.fps > 0, 'the game played itself');
});

test('without a server, ?date= makes the daily\'s day: its own seed each day, the same on its day again', async () => {
  const seeds = [];
  await open();
  for (const day of ['2027-03-05', '2027-03-06', '2027-03-05']) {
    await forget();
    await page.goto(`${server.url}?seed=1&date=${day}`);
    await page.waitForFunction(() => window.blockrise && window.blockrise.firstFrame !== null);
    await advance(9.6);
    await touch('btn_daily');
    await advance(0.5);
    assert.equal((await state()).fields.daily, day);
    await touch('Button_start');
    await advance(1);
    assert.equal((await hook(() => window.blockrise.node('lbl_dailyTag'))).text, `DAILY · ${day}`);
    await page.waitForFunction(() => window.blockrise.stored('daily-mn6.log').then((t) => t !== null));
    const header = JSON.parse((await stored('daily-mn6.log')).split('\n')[0]);
    assert.equal(header.daily, day);
    seeds.push(header.seed);
  }
  assert.notEqual(seeds[0], seeds[1]);
  assert.equal(seeds[0], seeds[2]);
});
