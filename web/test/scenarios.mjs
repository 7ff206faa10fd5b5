// The browser build plays the same game as the desktop: the same commands,
// run through the wasm core's C interface under Node and through the
// desktop's headless driver, give the same states, sounds and save files.
//   BLOCKRISE_DESKTOP=build/debug/blockrise node --test web/test/scenarios.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { DesktopGame } from './desktop_game.mjs';
import { WasmGame } from './wasm_game.mjs';

const BINARY =
  process.env.BLOCKRISE_DESKTOP || fileURLToPath(new URL('../../build/debug/blockrise', import.meta.url));
const SEED = 1;
const DATE = '2027-03-05';
// The splash and loading screens, then the start panel's button and its fade.
const LAUNCH = ['advance 9.6', 'tap Button_start', 'advance 0.5'];
const COMPARED = ['ok', 'time', 'screen', 'globals', 'fields', 'board', 'sounds', 'calls', 'log'];

// A game some turns on (past the tutorial): five blocks on the board.
const PLAYED = (() => {
  const save = {
    sound: 1, myLevel: 'A', score: 120, bestScore: 300, myDiamonds: 40, maxOcta: 5,
    myScoreMultiplier: 1, gameover: 0, numbers: [2, 3, 4, 5, 6, 7], day: 5, month: 3,
    LanesArray: Array.from({ length: 7 }, (_, l) => Array.from({ length: 9 }, (_, r) =>
      (l >= 1 && l <= 5 && r >= 1 && r <= 7 ? [61 + 92 * (l - 1), 80 + 92 * (r - 1), 0] : [0, 0, 0]))),
  };
  for (const [l, r, id] of [[1, 1, 3], [2, 1, 4], [3, 1, 2], [3, 2, 3], [5, 1, 2]]) save.LanesArray[l][r][2] = id;
  return JSON.stringify(save);
})();

if (!fs.existsSync(BINARY)) throw new Error(`no desktop driver at ${BINARY}; build it first`);

function pick(answer) {
  return Object.fromEntries(Object.entries(answer).filter(([k]) => COMPARED.includes(k)));
}

// Runs the lines in both builds, checking every answer and the save file
// after each line; answers the browser build's answers to the `state` lines.
async function playBoth(lines, { seed = SEED, date = DATE, files = {}, testAds = false } = {}) {
  const web = await WasmGame.open({ seed, date, files, testAds });
  const desk = DesktopGame.open({ binary: BINARY, seed, date, files, testAds });
  const states = [];
  try {
    for (const [i, line] of lines.entries()) {
      const w = web.cmd(line);
      const d = await desk.cmd(line);
      assert.deepEqual(pick(w), pick(d), `answer to "${line}" (line ${i})`);
      assert.equal(web.saved(), desk.saved(), `save file after "${line}" (line ${i})`);
      if (line === 'state') states.push(w);
    }
  } finally {
    await desk.close();
    desk.remove();
  }
  return { web, states };
}

const lane = (s, n) => s.board[n - 1];

test('a shot slides up its lane and its first pass runs 0.30 s after the tap', async () => {
  const { states } = await playBoth([
    ...LAUNCH,
    'state',
    'tap btn_lane2',
    'advance 0.14',
    'state',
    'advance 0.02',
    'state',
    'advance 0.13',
    'state',
    'advance 0.01',
    'state',
  ]);
  const [before, sliding, landed, waiting, passed] = states;
  assert.deepEqual(lane(before, 2), [0, 0, 0, 0, 0, 0, 0]);
  assert.deepEqual(sliding.sounds, ['bip0']);
  assert.equal(sliding.fields.cycle_running, true);
  assert.deepEqual(sliding.globals.FocusLaneRow, []);
  assert.deepEqual(landed.globals.FocusLaneRow, [[2, 1]]);
  assert.equal(waiting.fields.Timer2, true);
  assert.deepEqual(waiting.globals.FocusLaneRow, [[2, 1]]);
  assert.equal(passed.fields.Timer2, false);
  assert.deepEqual(passed.globals.FocusLaneRow, []);
  assert.deepEqual(lane(passed, 2), [2, 0, 0, 0, 0, 0, 0]);
});

test('two equal blocks merge into the next one and pay its score', async () => {
  const { states } = await playBoth([
    ...LAUNCH,
    'tap btn_lane2',
    'advance 4',
    'tap btn_lane2',
    'advance 0.29',
    'state',
    'advance 0.01',
    'state',
    'advance 4',
    'state',
  ]);
  const [touching, merged, ended] = states;
  assert.deepEqual(lane(touching, 2), [2, 2, 0, 0, 0, 0, 0]);
  assert.deepEqual(lane(merged, 2), [3, 0, 0, 0, 0, 0, 0]);
  assert.deepEqual(merged.sounds, ['bip1']);
  assert.equal(merged.globals.score, 4);
  assert.equal(merged.globals.comboCounter, 1);
  assert.equal(ended.globals.score, 4);
  assert.equal(ended.fields.cycle_running, false);
});

test('the save after a turn is the desktop one and brings the game back', async () => {
  const { web } = await playBoth([...LAUNCH, 'tap btn_lane2', 'advance 4', 'tap btn_lane2', 'advance 4']);
  const text = web.saved();
  assert.equal(web.coreFile(), text, 'the page keeps what the core wrote');
  const save = JSON.parse(text);
  assert.equal(save.score, 4);
  assert.equal(save.bestScore, 4);
  assert.equal(save.LanesArray[2][1][2], 3);

  const { states } = await playBoth([...LAUNCH, 'state'], { files: { 'mn6.json': text } });
  const [back] = states;
  assert.equal(back.screen, 'Scn_Home');
  assert.equal(back.globals.score, 4);
  assert.deepEqual(lane(back, 2), [3, 0, 0, 0, 0, 0, 0]);
});

test('free play from a saved game goes turn by turn as on the desktop', async () => {
  const lines = [...LAUNCH, 'state'];
  for (let turn = 0; turn < 14; turn += 1) {
    if (turn % 4 === 3) lines.push(`rand ${turn} ${turn * 7}`);
    lines.push(`tap btn_lane${((turn * 3) % 5) + 1}`, 'advance 0.3', 'state', 'advance 3', 'state');
  }
  lines.push('back', 'advance 0.5', 'state', 'back', 'advance 0.5', 'state');
  const { states } = await playBoth(lines, { seed: 7, files: { 'mn6.json': PLAYED } });
  assert.notDeepEqual(states.at(-1).board, states[0].board, 'the turns changed the board');
});

test('a test advert watched to its end pays, as on the desktop', async () => {
  const { states } = await playBoth(
    [...LAUNCH, 'tap btn_lane4', 'advance 4', 'state', 'tap btn_playAd', 'advance 0.5', 'state',
      'advance 5', 'tap btn_testAdvert_close', 'advance 1', 'state'],
    { testAds: true, files: { 'mn6.json': PLAYED } },
  );
  const [before, watching, paid] = states;
  assert.equal(watching.fields.video_on_screen, true);
  assert.ok(paid.globals.myDiamonds > before.globals.myDiamonds, 'the video paid');
  assert.ok(paid.sounds.includes('coins'));
});

test('a damaged save is reported and the game starts afresh, as on the desktop', async () => {
  const { states } = await playBoth([...LAUNCH, 'state'], { files: { 'mn6.json': '{"score": 12, "myLe' } });
  const [fresh] = states;
  assert.ok(fresh.log.includes('Corrupted data!'), JSON.stringify(fresh.log));
  assert.equal(fresh.globals.score, 0);
});

test('a damaged save is kept aside in the page by the first turn, the oldest copy dropped', async () => {
  const damaged = '{"score": 12, "myLe';
  const old = ['mn6.json.corrupt-20200101-000000', 'mn6.json.corrupt-20200102-000000',
    'mn6.json.corrupt-20200103-000000'];
  const files = { 'mn6.json': damaged };
  for (const name of old) files[name] = 'older';
  const web = await WasmGame.open({ seed: SEED, date: DATE, files });
  for (const line of [...LAUNCH, 'tap btn_lane2', 'advance 3']) assert.equal(web.cmd(line).ok, true, line);
  const { log } = web.cmd('state');

  const copies = [...web.files.keys()].filter((n) => /^mn6\.json\.corrupt-\d{8}-\d{6}$/.test(n));
  const fresh = copies.filter((n) => !old.includes(n));
  assert.deepEqual(copies.filter((n) => old.includes(n)), old.slice(1), 'the oldest went');
  assert.equal(fresh.length, 1);
  assert.equal(web.saved(fresh[0]), damaged);
  assert.equal(web.coreFile(fresh[0]), damaged);
  assert.equal(web.coreFile(old[0]), null);
  assert.ok(log.includes(`Saved data kept aside as ${fresh[0]}`), JSON.stringify(log));
  assert.equal(JSON.parse(web.saved()).LanesArray[2][1][2], 2);
});

test('the C interface refuses impossible input without harm', async () => {
  const web = await WasmGame.open({ seed: SEED, date: DATE });
  const refused = [[1, 2027, 2, 29, 0], [1, 2027, 13, 1, 0], [-1, 2027, 3, 5, 0], [0.5, 2027, 3, 5, 0],
    [1, 2027, 3, 5, 2]];
  for (const args of refused) {
    assert.equal(web.call('br_create', 'number', args), 0, `br_create(${args})`);
  }
  assert.equal(web.call('br_create', 'number', [1, 2028, 2, 29, 0]), 1, 'a leap day is a day');
  web.call('br_start', null, []);
  web.call('br_advance', null, [-5]);
  web.call('br_advance', null, [NaN]);
  assert.equal(web.json('br_state').time, 0);
  web.call('br_tap', null, [NaN, 10]);
  web.call('br_tap', null, [-1e9, 1e9]);
  const missing = web.node('no_such_node');
  assert.equal(missing.ok, false);
  assert.match(missing.error, /no_such_node/);
  // Past the driver's cap, put straight on the heap: ccall would put it on the small stack.
  const length = (1 << 20) + 1;
  const path = web.m._malloc(length + 1);
  web.m.HEAPU8.fill('x'.charCodeAt(0), path, path + length);
  web.m.HEAPU8[path + length] = 0;
  const tooLong = JSON.parse(web.m.UTF8ToString(web.m._br_node(path)));
  web.m._free(path);
  assert.deepEqual(tooLong, { ok: false, error: 'line too long' });
  assert.equal(web.json('br_state').ok, true);
});

test('a new game begins on the page\'s seed only when it is one the server issues', async () => {
  const header = async (handed) => {
    const web = await WasmGame.open({ seed: SEED, date: DATE, services: { takeSeed: () => handed } });
    for (const line of LAUNCH) assert.equal(web.cmd(line).ok, true, line);
    return JSON.parse(web.coreFile('mn6.log').split('\n')[0]);
  };
  const ticket = 'Tk-_0'.repeat(20);
  const issued = await header(JSON.stringify({ seed: '00c0ffee0000beef', ticket }));
  assert.equal(issued.seed, '00c0ffee0000beef');
  assert.equal(issued.ticket, ticket);
  // The seed a game of its own draws begins on, the same each time from the same draws.
  const own = await header('');
  assert.equal(own.ticket, undefined);
  assert.notEqual(own.seed, issued.seed);
  const refused = [
    { seed: '00c0ffee0000bee', ticket },
    { seed: '00c0ffee0000beef0', ticket },
    { seed: '00c0ffee0000beeg', ticket },
    { seed: '+0c0ffee0000beef', ticket },
    { seed: ' 0c0ffee0000beef', ticket },
    { seed: 12648430, ticket },
    { seed: '00c0ffee0000beef', ticket: '' },
    { seed: '00c0ffee0000beef', ticket: 'a'.repeat(512) },
    { seed: '00c0ffee0000beef', ticket: 'padded==' },
    { seed: '00c0ffee0000beef', ticket: 7 },
    { seed: '00c0ffee0000beef', ticket, more: 1 },
  ].map((e) => JSON.stringify(e));
  for (const handed of [...refused, '{"seed":"00c0ffee0000beef"', 'null', 42]) {
    assert.deepEqual(await header(handed), own, `${handed}`);
  }
  // Just under the bound is still a ticket.
  assert.equal((await header(JSON.stringify({ seed: '00c0ffee0000beef', ticket: 'a'.repeat(511) }))).ticket, 'a'.repeat(511));
});

test('the daily board draws what the page hands over as boards, and the offline word for anything else', async () => {
  const today = { date: DATE, seed: '00c0ffee0000beef', ticket: 'Tk-_0', streak: 3, played: true, nextInSeconds: 5 * 3600 + 12 * 60 };
  const asked = [];
  const services = {
    available: () => true,
    signedIn: () => true,
    signIn() {},
    submitScore() {},
    showLeaderboard() {},
    dailySeed: () => JSON.stringify(today),
    dailyBoards: () => asked.push('boards'),
  };
  const row = (rank, player, score, mine = false) => ({ rank, player, score, mine });
  const board = (date, rows) => ({ date, rows });
  const boards = [board(DATE, [row(1, 'Ada', 4120), row(7, 'Player 1357', 960, true)]), board('2027-03-04', [])];
  // Handed over on the heap: ccall would put a long text on the small stack.
  const answer = (web, text) => {
    const bytes = Buffer.from(text);
    const at = web.m._malloc(bytes.length + 1);
    web.m.HEAPU8.set(bytes, at);
    web.m.HEAPU8[at + bytes.length] = 0;
    const taken = web.m._br_services_daily_boards(at);
    web.m._free(at);
    return taken;
  };
  const open = async (text) => {
    const web = await WasmGame.open({ seed: SEED, date: DATE, services });
    assert.equal(web.cmd('advance 9.6').ok, true);
    asked.length = 0;
    assert.equal(web.cmd('tap btn_dailyBoard').ok, true);
    assert.deepEqual(asked, ['boards'], 'the page is asked');
    const taken = answer(web, text);
    web.cmd('advance 0.1');
    return { web, taken };
  };

  const { web, taken } = await open(JSON.stringify(boards));
  assert.equal(taken, 1);
  assert.equal(web.node('lbl_dailyStatus').text, 'Done · next in 5 h 12 min\nStreak: 3 days');
  assert.equal(web.node('DailyBoard_today_caption').text, `TODAY · ${DATE}`);
  assert.equal(web.node('DailyBoard_today_Row_1_player').text, 'Ada');
  assert.equal(web.node('DailyBoard_today_Row_7_player').text, 'Player 1357');
  assert.equal(web.node('DailyBoard_today_Row_7_you').shown, true);
  assert.equal(web.node('DailyBoard_yesterday_empty').text, 'No runs yet');

  const many = Array.from({ length: 7 }, (_, i) => row(i + 1, `P${i}`, 100 - i));
  const refused = [
    ['not JSON', '[{"date"'],
    ['not a list', JSON.stringify({ boards })],
    ['three days', JSON.stringify([...boards, board('2027-03-03', [])])],
    ['seven rows', JSON.stringify([board(DATE, many)])],
    ['a day that is not one', JSON.stringify([board('5 March', [])])],
    ['a rank of 0', JSON.stringify([board(DATE, [row(0, 'Ada', 1)])])],
    ['a score below 0', JSON.stringify([board(DATE, [row(1, 'Ada', -1)])])],
    ['no name', JSON.stringify([board(DATE, [row(1, '', 1)])])],
    ['a name of 97 bytes', JSON.stringify([board(DATE, [row(1, 'x'.repeat(97), 1)])])],
    ['a row without its mark', JSON.stringify([board(DATE, [{ rank: 1, player: 'Ada', score: 1 }])])],
    ['past 16 KiB', JSON.stringify([board(DATE, [row(1, 'Ada', 1)]), { ...board(DATE, []), pad: 'x'.repeat(16 * 1024) }])],
  ];
  for (const [what, text] of refused) {
    const shown = await open(text);
    assert.equal(shown.taken, 0, what);
    assert.equal(shown.web.node('DailyBoard_empty').text, 'The daily board needs a connection', what);
  }
});

test('every cue of the game has samples for Web Audio', async () => {
  const web = await WasmGame.open({ seed: SEED, date: DATE });
  const count = web.call('br_cue_count', 'number', []);
  assert.equal(count, 19);
  for (let i = 0; i < count; i += 1) {
    const name = web.call('br_cue_name', 'string', [i]);
    const n = web.call('br_synthesize', 'number', [i, 48000]);
    const samples = new Float32Array(web.m.HEAPF32.buffer, web.call('br_samples', 'number', []), n);
    const peak = samples.reduce((p, s) => Math.max(p, Math.abs(s)), 0);
    assert.ok(n > 0 && peak > 0.01 && peak <= 1, `${name}: ${n} samples, peak ${peak}`);
  }
  assert.equal(web.call('br_synthesize', 'number', [count, 48000]), 0);
});
