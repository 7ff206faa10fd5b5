// The browser build under Node: the game through its C interface, answering
// a few of the headless driver's commands the way the driver does, with
// `tap NAME` made a real tap at the middle of the node's box.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const DIST = fileURLToPath(new URL('../dist/', import.meta.url));
// The build names the core after its content.
const coreFile = (ext) => {
  const name = fs.readdirSync(DIST).find((n) => new RegExp(`^blockrise\\.[0-9a-f]{16}\\.${ext}$`).test(n));
  if (!name) throw new Error(`no blockrise.*.${ext} in ${DIST}`);
  return `${DIST}${name}`;
};

let modulePromise = null;
let files = new Map();
let calls = [];

// One instance of the core for the whole run; each game replaces the last.
function core() {
  if (!modulePromise) {
    const create = createRequire(import.meta.url)(coreFile('js'));
    modulePromise = create({
      // Node's fetch cannot read a file path: the loader gets the bytes.
      wasmBinary: fs.readFileSync(coreFile('wasm')),
      storeFile: (name, text) => {
        if (text === null) files.delete(name);
        else files.set(name, text);
        return true;
      },
      appendFile: (name, text) => {
        files.set(name, (files.get(name) ?? '') + text);
        return true;
      },
      // The page's system services, recorded as the driver's scripted ones are.
      canShare: () => true,
      share: (title, subject, body) => calls.push(`system.share ${title} | ${subject} | ${body}`),
      openUrl: (url) => calls.push(`system.open_url ${url}`),
      quit: () => calls.push('system.quit'),
      printErr: () => {},
    });
  }
  return modulePromise;
}

export class WasmGame {
  // seed, date 'YYYY-MM-DD', files: { name: text } the page had stored, testAds,
  // and the page's game services (none unless given).
  static async open({ seed, date, files: stored = {}, testAds = false, services }) {
    const m = await core();
    m.gameServices = services;
    files = new Map(Object.entries(stored));
    calls = [];
    const game = new WasmGame(m, files);
    const [y, mo, d] = date.split('-').map(Number);
    if (!game.call('br_create', 'number', [seed, y, mo, d, testAds ? 1 : 0])) {
      throw new Error('br_create refused');
    }
    for (const [name, text] of files) game.call('br_put_file', null, [name, text]);
    game.call('br_start', null, []);
    return game;
  }

  constructor(module, stored) {
    this.m = module;
    this.files = stored;
    this.log = [];
  }

  call(name, ret, args) {
    const types = args.map((a) => (typeof a === 'string' ? 'string' : 'number'));
    return this.m.ccall(name, ret, types, args);
  }

  json(name, args = []) {
    return JSON.parse(this.call(name, 'string', args));
  }

  node(path) {
    return this.json('br_node', [path]);
  }

  // Plays since the last call, as the driver's `sounds` lists them.
  sounds() {
    return this.json('br_sounds').filter(([what]) => what === 'play').map(([, cue]) => cue);
  }

  cmd(line) {
    const [word, ...rest] = line.trim().split(/\s+/);
    const arg = rest.join(' ');
    switch (word) {
      case 'tap': {
        const n = this.node(arg);
        if (!n.ok) return n;
        if (!n.shown) return { ok: true, ignored: 'hidden' };
        if (n.enabled === false) return { ok: true, ignored: 'disabled' };
        this.call('br_tap', null, [n.x + n.w / 2, n.y + n.h / 2]);
        return { ok: true };
      }
      case 'back':
        this.call('br_back', null, []);
        return { ok: true };
      case 'advance': {
        this.call('br_advance', null, [Number(arg)]);
        const { time, log } = this.json('br_state');
        this.log.push(...log);
        return { ok: true, time };
      }
      case 'rand':
        for (const v of rest) this.call('br_rand', null, [Number(v)]);
        return { ok: true };
      case 'state': {
        const s = this.json('br_state');
        s.log = [...this.log, ...s.log];
        this.log = [];
        s.sounds = this.sounds();
        s.calls = calls.splice(0);
        return s;
      }
      default:
        return { ok: false, error: 'unknown command' };
    }
  }

  saved(name = 'mn6.json') {
    return this.files.has(name) ? this.files.get(name) : null;
  }

  // The core's own copy, which must match what the page was given to keep.
  coreFile(name = 'mn6.json') {
    const p = this.call('br_file', 'number', [name]);
    return p === 0 ? null : this.m.UTF8ToString(p);
  }

  close() {}
}
