// The page served by the leaderboard server uses it: the test starts
// redis-server and blockrise-server (scripts/serve.sh) on free loopback
// ports in a temporary folder, then plays the page in headless Chromium.
//   node --test web/test/online.mjs   (needs web/dist/, build/debug/server/blockrise-server, chromium)
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import crypto from 'node:crypto';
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
let redisPort;
let context;
let page;

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'blockrise-online-'));
  const port = await freePort();
  redisPort = await freePort();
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

const PLAYER_KEY = 'blockrise-online-player';
const SEEDS_KEY = 'blockrise-online-seeds';
const HEX = /^[0-9a-f]{16}$/;
const stored = (key) => hook((k) => JSON.parse(localStorage.getItem(k)), key);

// The header of the game's log as the page keeps it, or null when there is none.
async function logHeader() {
  const text = await hook(() => window.blockrise.stored('mn6.log'));
  return text === null ? null : JSON.parse(text.split('\n')[0]);
}

// The pool once it holds `count` seeds of the player with this id.
async function poolOf(id, count) {
  await page.waitForFunction(([key, player, n]) => {
    const pool = JSON.parse(localStorage.getItem(key));
    return pool !== null && pool.player === player && pool.seeds.length === n;
  }, [SEEDS_KEY, id, count]);
  return (await stored(SEEDS_KEY)).seeds;
}

// The page's storage set while no game runs to touch it.
async function storeOnly(keep) {
  await page.goto(`${url}/api/v1/health`);
  await hook((entries) => {
    localStorage.clear();
    for (const [k, v] of entries) localStorage.setItem(k, JSON.stringify(v));
    // The game's files live in IndexedDB.
    return new Promise((resolve, reject) => {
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
    });
  }, Object.entries(keep));
}

// A new game on a page that keeps only what is given, none of the game's files.
async function freshGame(keep = {}) {
  await storeOnly(keep);
  await page.goto(`${url}/?seed=1&date=2027-03-05`);
  await openedGame();
}

// The tutorial's four shots: a first game, its log from its start, so the
// server's replay reaches its score.
async function playTutorial() {
  for (const lane of ['btn_lane2', 'btn_lane2', 'btn_lane4', 'btn_lane3']) {
    await touch(lane);
    await hook(() => window.blockrise.advance(4));
  }
}

// The page again, the game picked up from IndexedDB with its log, once what
// it wrote has landed: a reload abandons writes still on their way.
async function reopenGame() {
  await hook(() => window.blockrise.stored('mn6.log'));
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

async function closeList() {
  await touch('LocalLeaderboard');
  await hook(() => window.blockrise.advance(0.5));
}

async function newPlayer(displayName) {
  const r = await fetch(`${url}/api/v1/players`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ displayName }),
  });
  assert.equal(r.status, 201);
  return r.json();
}

test('a game begun before the first sign-in is not ranked; the sign-in brings the player seeds', async () => {
  await freshGame();
  assert.equal((await logHeader()).ticket, undefined, 'no player, no seed of the server\'s');
  await playTutorial();
  await rankingList();
  assert.match((await node('LocalLeaderboard_note')).text, /not ranked/);
  const player = await stored(PLAYER_KEY);
  assert.match(player.displayName, /^Player \d{4}$/);
  for (let row = 1; (await node(`Row_${row}`)).ok; row += 1) {
    assert.notEqual((await node(`Row_${row}_player`)).text, player.displayName);
  }
  const seeds = await poolOf(player.id, 3);
  for (const { seed, ticket } of seeds) {
    assert.match(seed, HEX);
    assert.match(ticket, /^[A-Za-z0-9_-]+$/);
  }
  assert.equal(new Set(seeds.map((s) => s.seed)).size, 3, 'three seeds, not one thrice');
});

test('the ranking button submits a game begun on an issued seed and shows the server\'s list', async () => {
  const player = await stored(PLAYER_KEY);
  const seeds = (await stored(SEEDS_KEY)).seeds;
  await freshGame({ [PLAYER_KEY]: player, [SEEDS_KEY]: { player: player.id, seeds } });
  const header = await logHeader();
  assert.equal(header.seed, seeds[0].seed, 'the oldest seed');
  assert.equal(header.ticket, seeds[0].ticket);
  assert.deepEqual((await stored(SEEDS_KEY)).seeds, seeds.slice(1), 'taken from the pool for good');
  await playTutorial();
  const score = (await node('lbl_score')).text;
  assert.notEqual(score, '0');
  const me = await rankingList();
  assert.equal(me, player.displayName);
  assert.equal((await node('Row_1_score')).text, score);
  assert.equal((await node('LocalLeaderboard_subtitle')).text, 'Best scores online');
  assert.equal((await node('LocalLeaderboard_note')).ok, false, 'a ranked game has no note');
  // The game's own files hold nothing of the player.
  const save = (await hook(() => window.blockrise.stored('mn6.json'))) || '';
  assert.ok(!save.includes(player.token) && !save.includes(player.id));

  // A later visit reuses the player: still one row, the same one.
  await reopenGame();
  assert.equal(await rankingList(), me);
  assert.equal((await node('Row_2')).ok, false);
  assert.equal((await stored(PLAYER_KEY)).id, player.id);
  await closeList();

  // A restart begins the next game on the next seed; one left, more are asked for.
  for (const button of ['btn_menu', 'btn_restart1', 'btn_restart_yes']) {
    await touch(button);
    await hook(() => window.blockrise.advance(0.5));
  }
  const next = await logHeader();
  assert.equal(next.seed, seeds[1].seed);
  assert.equal(next.ticket, seeds[1].ticket);
  const topped = await poolOf(player.id, 4);
  assert.deepEqual(topped[0], seeds[2]);
  assert.ok(!topped.slice(1).some((s) => seeds.some((t) => t.seed === s.seed)), 'new seeds');
});

test('a token the server does not know drops the player with its seeds', async () => {
  const stranger = { id: 'a'.repeat(32), displayName: 'Player 1111', token: 'not-a-token' };
  const ticket = 'Stranger_ticket';
  const gone = () => page.waitForFunction((keys) => keys.every((k) => localStorage.getItem(k) === null), [PLAYER_KEY, SEEDS_KEY]);
  // One seed left: the page asks for more as it opens and hears the token is unknown,
  // all before the game begins.
  await storeOnly({ [PLAYER_KEY]: stranger, [SEEDS_KEY]: { player: stranger.id, seeds: [{ seed: '0123456789abcdef', ticket }] } });
  await page.goto(`${url}/?seed=1&date=2027-03-05`);
  await gone();
  assert.notEqual(await hook(() => window.blockrise.screen && window.blockrise.screen()), 'Scn_Home');
  await openedGame();
  assert.equal((await logHeader()).ticket, undefined, 'the game began on no seed of the pool');
  await playTutorial();

  // The same when a submission finds the token unknown: the one the game
  // sends as it comes back, the pool full enough to ask for none.
  const three = ['0123456789abcdef', 'fedcba9876543210', '00000000ffffffff'].map((seed) => ({ seed, ticket }));
  await hook((entries) => {
    for (const [k, v] of entries) localStorage.setItem(k, JSON.stringify(v));
  }, Object.entries({ [PLAYER_KEY]: stranger, [SEEDS_KEY]: { player: stranger.id, seeds: three } }));
  await reopenGame();
  await gone();

  // The next sign-in makes a player of the server's, with seeds of their own.
  await rankingList();
  const made = await stored(PLAYER_KEY);
  assert.notEqual(made.id, stranger.id);
  const own = await poolOf(made.id, 3);
  assert.ok(!own.some((s) => three.some((t) => t.seed === s.seed)));
});

test('the stored pool counts only for its own player and only with seeds as the server issues them', async () => {
  const player = await newPlayer('Player 4321');
  const good = [{ seed: 'abcdefabcdefabcd', ticket: 'Good_ticket-1' }, { seed: '1234567890abcdef', ticket: 'Good-ticket_2' }];
  const damaged = [
    { seed: 'abcdefabcdefabc', ticket: 'Short_seed' },
    { seed: 'abcdefabcdefabcg', ticket: 'Not_hex' },
    { seed: 'abcdefabcdefabcd', ticket: 'x'.repeat(512) },
    { seed: 'abcdefabcdefabcd', ticket: 7 },
  ];
  // Past the damaged ones, the first seed fit to play begins the game.
  const seeds = [...damaged.slice(0, 2), good[0], ...damaged.slice(2), good[1]];
  await freshGame({ [PLAYER_KEY]: player, [SEEDS_KEY]: { player: player.id, seeds } });
  assert.deepEqual(await logHeader().then(({ seed, ticket }) => ({ seed, ticket })), good[0]);
  // One left, the damaged ones gone with the one taken: the server's seeds follow it.
  const topped = await poolOf(player.id, 4);
  assert.deepEqual(topped[0], good[1]);
  for (const { seed } of topped) assert.match(seed, HEX);

  // Another player's pool begins no game of this one's and gives way to
  // their own seeds, which may come in time for the game.
  await freshGame({ [PLAYER_KEY]: player, [SEEDS_KEY]: { player: 'b'.repeat(32), seeds: good } });
  const header = await logHeader();
  assert.ok(!good.some((g) => g.seed === header.seed || g.ticket === header.ticket));
  await page.waitForFunction(([key, id]) => {
    const pool = JSON.parse(localStorage.getItem(key));
    return pool !== null && pool.player === id && pool.seeds.length >= 2;
  }, [SEEDS_KEY, player.id]);
  const own = (await stored(SEEDS_KEY)).seeds;
  assert.ok(!own.some((s) => good.some((g) => g.seed === s.seed)));
  if (header.ticket !== undefined) assert.ok(!own.some((s) => s.seed === header.seed), 'taken for good');
});

// A second browser profile, its own storage and its own page, for a second device.
async function secondDevice() {
  const chromiumPath = process.env.CHROMIUM
    || execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
  const other = await chromium.launchPersistentContext(path.join(folder, 'chromium-b'), {
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-sync'],
    ...PHONE,
    acceptDownloads: true,
  });
  const second = other.pages()[0] || (await other.newPage());
  second.setDefaultTimeout(20000);
  return { other, second };
}

// Runs the game's clock until the node is on screen.
async function untilShown(name) {
  await page.waitForFunction((n) => {
    window.blockrise.advance(0.1);
    return window.blockrise.node(n).shown === true;
  }, name);
}

// Past the launch screens after a game was taken up, to the game screen.
async function relaunched() {
  await hook(() => window.blockrise.advance(9.6));
  await touch('Button_start');
  await hook(() => window.blockrise.advance(0.6));
}

const coreLog = () => hook(() => window.blockrise.file('mn6.log'));

async function press(...names) {
  for (const name of names) {
    await touch(name);
    await hook(() => window.blockrise.advance(0.3));
  }
}

test('a game moved by a code to another browser plays on there, and the first is offered it', async () => {
  const player = await newPlayer('Player 2468');
  const issued = await fetch(`${url}/api/v1/seeds`, { method: 'POST', headers: { Authorization: `Bearer ${player.token}` } });
  const { seeds } = await issued.json();
  await freshGame({ [PLAYER_KEY]: player, [SEEDS_KEY]: { player: player.id, seeds } });
  await playTutorial();
  await rankingList();
  await closeList();
  const firstLog = await coreLog();
  await press('btn_menu', 'btn_device', 'btn_move_out');
  await page.waitForFunction(() => {
    window.blockrise.advance(0.1);
    return window.blockrise.node('lbl_transfer_code').text !== '';
  });
  const code = (await node('lbl_transfer_code')).text.replace(' ', '');
  assert.match(code, /^[2-9A-HJKMNP-Z]{8}$/);
  await press('btn_device_back', 'btn_settings_back');

  const first = page;
  const { other, second } = await secondDevice();
  try {
    page = second;
    await page.goto(`${url}/?seed=2&date=2027-03-05`);
    await openedGame();
    await playTutorial();
    await press('btn_menu', 'btn_device', 'btn_code_in', ...[...code].map((c) => `btn_key_${c}`), 'btn_code_ok');
    await page.waitForFunction(() => {
      window.blockrise.advance(0.1);
      return window.blockrise.screen() !== 'Scn_Home';
    });
    await relaunched();
    assert.equal(await coreLog(), firstLog, 'the second browser goes on from the first one\'s game');
    assert.equal((await stored(PLAYER_KEY)).id, player.id);
    for (const lane of ['btn_lane1', 'btn_lane3', 'btn_lane5']) {
      await touch(lane);
      await hook(() => window.blockrise.advance(4));
    }
    await rankingList();
    await closeList();
    const furtherLog = await coreLog();
    assert.ok(furtherLog.startsWith(firstLog) && furtherLog.length > firstLog.length);

    // Saved to a file there, for a look at it.
    await press('btn_menu', 'btn_device');
    const saved = page.waitForEvent('download');
    await touch('btn_export');
    const file = fs.readFileSync(await (await saved).path(), 'utf8');
    assert.ok(file.startsWith(furtherLog) && file.includes('{"save":{'));

    // The first browser comes back with its older copy: it is offered the newer game.
    page = first;
    await press('btn_menu');
    await untilShown('Node_gameAhead');
    // The submission that found it behind opens the list over the offer.
    if ((await node('LocalLeaderboard')).ok) await closeList();
    assert.equal(await coreLog(), firstLog, 'nothing replaced before the player says');
    await touch('btn_ahead_load');
    await relaunched();
    assert.equal(await coreLog(), furtherLog);
    const kept = await hook(() => window.blockrise.stored('mn6.log'));
    assert.equal(kept, furtherLog);

    // And the file loads in a browser as it does in the window.
    await freshGame({});
    await playTutorial();
    await press('btn_menu', 'btn_device');
    const chooser = page.waitForEvent('filechooser');
    await touch('btn_import');
    await (await chooser).setFiles({ name: 'blockrise-game.txt', mimeType: 'text/plain', buffer: Buffer.from(file) });
    await page.waitForFunction(() => {
      window.blockrise.advance(0.1);
      return window.blockrise.screen() !== 'Scn_Home';
    });
    await relaunched();
    assert.equal(await coreLog(), furtherLog);
  } finally {
    page = first;
    await other.close();
  }
});

const DAILY_WAITING_KEY = 'blockrise-daily-waiting';

// Shots until the final panel: into the lanes in turn, past any full one,
// answering the new-block popup and the notices as a player would.
async function playToGameOver() {
  for (let shot = 0; shot < 600; shot += 1) {
    if ((await node('Node_GameOver2')).shown) return;
    for (const name of ['ScnNewBlock/Button_no', 'Button_yes1', 'Button_yes2']) {
      if ((await node(name)).shown) {
        await touch(name);
        await hook(() => window.blockrise.advance(4));
      }
    }
    const { board } = await hook(() => window.blockrise.state());
    const open = [0, 1, 2, 3, 4].map((i) => (shot + i) % 5).find((l) => board[l].includes(0));
    const lane = await node(`btn_lane${(open ?? shot % 5) + 1}`);
    if (lane.shown) await touch(`btn_lane${(open ?? shot % 5) + 1}`);
    await hook(() => window.blockrise.advance(4));
  }
  assert.fail('the daily run came to no game over');
}

// The daily run the test below plays, for the board's test after it.
let dailyRun = null;

test('the daily run: today\'s seed from the server, played to its game over on its own files, shared and on the day\'s board', async () => {
  const player = await newPlayer('Player 1357');
  await storeOnly({ [PLAYER_KEY]: player });
  await page.goto(`${url}/?seed=3`);
  await page.waitForFunction(() => window.blockrise && window.blockrise.firstFrame !== null);
  await page.waitForFunction(() => window.blockrise.daily() !== '');
  const today = JSON.parse(await hook(() => window.blockrise.daily()));
  assert.equal(today.date, new Date().toISOString().slice(0, 10), 'the server\'s UTC day');
  assert.deepEqual([today.streak, today.played], [1, false]);
  await hook(() => window.blockrise.advance(9.6));
  const mainLog = await hook(() => window.blockrise.stored('mn6.log'));

  assert.equal((await node('lbl_dailyStatus')).text, 'Same blocks for all today');
  await touch('btn_daily');
  await hook(() => window.blockrise.advance(0.5));
  assert.equal((await hook(() => window.blockrise.state())).fields.daily, today.date);
  await page.screenshot({ path: path.join(ROOT, 'build/web-test/phone-daily-start.png') });
  await touch('Button_start');
  await hook(() => window.blockrise.advance(1));
  assert.equal((await node('lbl_dailyTag')).text, `DAILY · ${today.date}`);
  await playToGameOver();
  const { globals } = await hook(() => window.blockrise.state());

  // The run's own log in the page's store, on the day's seed; the main game's untouched.
  await page.waitForFunction(() => window.blockrise.stored('daily-mn6.log').then((t) => t !== null));
  const header = JSON.parse((await hook(() => window.blockrise.stored('daily-mn6.log'))).split('\n')[0]);
  assert.deepEqual([header.daily, header.seed, header.ticket], [today.date, today.seed, today.ticket]);
  assert.equal(await hook(() => window.blockrise.stored('mn6.log')), mainLog);

  // The run on the server's board of the day, and no longer kept once answered.
  let mine = null;
  for (let i = 0; i < 100 && !(mine && mine.status === 200); i += 1) {
    await new Promise((r) => setTimeout(r, 100));
    mine = await fetch(`${url}/api/v1/daily/${today.date}/players/${player.id}`)
      .then(async (r) => ({ status: r.status, body: await r.json() }));
  }
  assert.equal(mine.status, 200);
  assert.deepEqual([mine.body.score, mine.body.rank, mine.body.streak], [globals.score, 1, 1]);
  await page.waitForFunction((k) => localStorage.getItem(k) === null, DAILY_WAITING_KEY);

  // A share sheet that refuses hands the text to the clipboard.
  await hook(() => {
    window.copied = null;
    Object.defineProperty(navigator, 'share', {
      configurable: true, value: () => Promise.reject(new DOMException('refused', 'NotAllowedError')),
    });
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true, value: { writeText: (t) => { window.copied = t; return Promise.resolve(); } },
    });
  });
  await touch('btn_dailyShare');
  await page.waitForFunction(() => window.copied !== null);
  const text = await hook(() => window.copied);
  // The game groups thousands with dots.
  const score = String(globals.score).replace(/\B(?=(\d{3})+$)/g, '\\.');
  assert.match(text, new RegExp(`^Blockrise daily ${today.date}\\nScore ${score}\\nHighest block \\S+\\nStreak 1 day$`),
    'the date, score, highest block and streak, and nothing of the draws');
  fs.mkdirSync(path.join(ROOT, 'build/web-test'), { recursive: true });
  await page.screenshot({ path: path.join(ROOT, 'build/web-test/phone-daily.png') });
  dailyRun = { player, today, score: globals.score };
});

// A command to the test's own Redis, its password from the server's secrets
// file handed over in the environment, never on a command line.
function redis(...args) {
  const { redis_password: password } = JSON.parse(fs.readFileSync(path.join(folder, 'serve/secrets.json'), 'utf8'));
  return execFileSync('redis-cli', ['-h', '127.0.0.1', '-p', String(redisPort), '--no-auth-warning', ...args],
    { env: { ...process.env, REDISCLI_AUTH: password } }).toString().trim();
}

const grouped = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, '.');

// The daily board over the game, once the server's answers are drawn.
async function dailyBoard(button) {
  await touch(button);
  await page.waitForFunction(() => {
    window.blockrise.advance(0.1);
    return window.blockrise.node('DailyBoard').shown === true;
  });
  await hook(() => window.blockrise.advance(0.5));
}

async function closeBoard() {
  await touch('DailyBoard');
  await hook(() => window.blockrise.advance(0.5));
  assert.equal((await node('DailyBoard')).ok, false);
}

// A day's rows as drawn: [rank, player, score, the player's own].
async function boardRows(day) {
  const rows = [];
  for (let rank = 1; rank <= 10; rank += 1) {
    const id = `DailyBoard_${day}_Row_${rank}`;
    if (!(await node(id)).ok) continue;
    rows.push([rank, (await node(`${id}_player`)).text, (await node(`${id}_score`)).text, (await node(`${id}_you`)).ok]);
  }
  return rows;
}

test('the daily board shows the day\'s run with the player\'s row, and the day before\'s; a bad or missing answer leaves no panel waiting', async () => {
  assert.ok(dailyRun, 'the daily run was played');
  const { player, today, score } = dailyRun;
  const yesterday = new Date(Date.parse(`${today.date}T00:00:00Z`) - 86400000).toISOString().slice(0, 10);
  assert.ok((await node('Node_GameOver2')).shown, 'on the run\'s final panel');
  await dailyBoard('btn_dailyResultBoard');
  assert.equal((await node('DailyBoard_today_caption')).text, `TODAY · ${today.date}`);
  assert.deepEqual(await boardRows('today'), [[1, player.displayName, grouped(score), true]]);
  assert.equal((await node('DailyBoard_yesterday_caption')).text, `YESTERDAY · ${yesterday}`);
  assert.equal((await node('DailyBoard_yesterday_empty')).text, 'No runs yet');
  await closeBoard();

  // The day before as its runs left it in the server's Redis: six better
  // players, of whom the board shows five, then the player's own row.
  const others = Array.from({ length: 6 }, (_, i) => ({ id: crypto.randomBytes(16).toString('hex'), displayName: `Player ${8000 + i}` }));
  redis('HSET', 'blockrise:players', ...others.flatMap((o) => [o.id, o.displayName]));
  redis('ZADD', `blockrise:daily:${yesterday}`, ...others.flatMap((o, i) => [String(9000 - i), o.id]), '1200', player.id);
  for (const width of [360, 412]) {
    await page.setViewportSize({ width, height: Math.round(width * 844 / 390) });
    await page.waitForFunction((w) => document.getElementById('game').width === w * 3, width);
    await dailyBoard('btn_dailyResultBoard');
    assert.deepEqual(await boardRows('yesterday'), [
      ...others.slice(0, 5).map((o, i) => [i + 1, o.displayName, grouped(9000 - i), false]),
      [7, player.displayName, grouped(1200), true],
    ]);
    assert.ok((await node('DailyBoard_yesterday_gap')).shown, 'the places between them marked');
    assert.ok((await node('DailyBoard_hint')).shown);
    await page.screenshot({ path: path.join(ROOT, `build/web-test/phone-daily-board-${width}.png`) });
    await closeBoard();
  }
  await page.setViewportSize(PHONE.viewport);
  await page.waitForFunction((w) => document.getElementById('game').width === w * 3, PHONE.viewport.width);

  // An answer larger than any board is read no further: the player's own row stays.
  const huge = JSON.stringify({ date: today.date, entries: Array.from({ length: 2000 }, (_, i) => ({ rank: i + 1, id: 'c'.repeat(32), displayName: 'Flood', score: 1 })) });
  await page.route('**/api/v1/daily/*/top*', (r) => r.fulfill({ status: 200, contentType: 'application/json', body: huge }));
  await dailyBoard('btn_dailyResultBoard');
  assert.deepEqual(await boardRows('today'), [[1, player.displayName, grouped(score), true]]);
  assert.equal((await boardRows('yesterday')).length, 1);
  await closeBoard();

  // No answer at all: the panel says the board needs a connection.
  await page.unroute('**/api/v1/daily/*/top*');
  await page.route('**/api/v1/daily/**', (r) => r.abort('connectionrefused'));
  await dailyBoard('btn_dailyResultBoard');
  assert.equal((await node('DailyBoard_empty')).text, 'The daily board needs a connection');
  await closeBoard();
  await page.unroute('**/api/v1/daily/**');
});
