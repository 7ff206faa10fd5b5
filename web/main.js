// The browser front end: the game core (blockrise.js + .wasm) runs the game;
// this script feeds it taps, the back key and time, has painter.js draw it,
// plays its cues with Web Audio and keeps its files in IndexedDB (store.js).
'use strict';

(() => {
  const FRAME = 1 / 60;
  // A longer gap (a hidden tab, a debugger) runs the game on by this at most.
  const MAX_GAP = 0.25;
  const SAVE_FILE = 'mn6.json';
  // The game's log, which every submitted score carries for the server to replay.
  const LOG_FILE = 'mn6.log';

  let core = null;
  let dirty = true;
  let drawnRevision = -1;
  let lastTime = null;
  let looping = false;
  let historyArmed = false;
  let pendingGesture = null;

  const canvas = document.getElementById('game');
  const painter = window.BlockrisePainter(canvas, () => changed());
  const audio = {
    ctx: null, out: null, lastStart: -1, cues: new Map(), buffers: new Map(), sources: new Map(), held: false,
  };
  // As the window's mix (platform/cue_mix.h): cues asked for together start
  // apart, one that would wait too long folds into those before it, and a
  // limiter keeps the sum under -1 dBFS.
  const kSpacing = 0.035;
  const kLongestWait = 0.14;
  // The test hook; the browser tests drive time and read the game through it.
  // `ticks` counts the frame callbacks, `frames` the frames drawn (only those
  // with a change), `work` the milliseconds the callbacks took (core and painter).
  const hook = {
    ready: null, frames: 0, ticks: 0, firstFrame: null, played: [], buzzed: [], persist: null, work: 0,
    storageFull: null,
  };
  window.blockrise = hook;

  // The draw list's strings by id, fetched from the core once each.
  let strings = [];
  let stringsGeneration = -1;
  function text(id) {
    let s = strings[id];
    if (s === undefined) {
      s = core.drawText(id) || '';
      strings[id] = s;
    }
    return s;
  }

  let views = { buffer: null, at: 0, u32: new Uint32Array(0), f32: new Float32Array(0) };

  function drawIfChanged() {
    const revision = core.revision();
    if (!dirty && revision === drawnRevision && !core.animating()) return;
    drawnRevision = revision;
    dirty = false;
    const count = core.drawItems();
    const generation = core.drawGeneration();
    if (generation !== stringsGeneration) {
      strings = [];
      stringsGeneration = generation;
      painter.forgetLayer();
    }
    // Views made afresh only when the wasm memory grew or the list moved or grew.
    const buffer = core.module.HEAPU32.buffer;
    const at = core.drawWords();
    const words = count * 13;
    if (buffer !== views.buffer || at !== views.at || words > views.u32.length) {
      const room = Math.max(words, 64 * 13);
      const fits = at + room * 4 <= buffer.byteLength;
      views = {
        buffer,
        at,
        u32: new Uint32Array(buffer, at, fits ? room : words),
        f32: new Float32Array(buffer, at, fits ? room : words),
      };
    }
    painter.draw(count, views.u32, views.f32, text);
    keepNote();
    hook.frames += 1;
    if (hook.firstFrame === null) hook.firstFrame = performance.now();
  }

  // Frames run while anything moves or waits; a still game sleeps until touched.
  function wake() {
    if (looping || core === null || document.hidden) return;
    looping = true;
    lastTime = null;
    requestAnimationFrame(frame);
  }

  function changed() {
    dirty = true;
    wake();
  }

  // The safe-area insets in CSS pixels, as the page's style resolves them.
  function insets() {
    const style = getComputedStyle(document.getElementById('insets'));
    return ['Top', 'Right', 'Bottom', 'Left'].map((side) => parseFloat(style[`padding${side}`]) || 0);
  }

  // The canvas fills the screen; the core shapes the game for it.
  function fit() {
    painter.fit();
    if (core !== null) {
      const dpr = window.devicePixelRatio || 1;
      core.setScreen(canvas.width, canvas.height, ...insets().map((px) => px * dpr));
      painter.setView(...JSON.parse(core.view()));
    }
    changed();
  }

  // ---- sound ----

  // Made on the first tap and woken when it lifts: browsers let pages make
  // sound only from a gesture.
  function startAudio() {
    if (audio.ctx) {
      if (audio.ctx.state === 'suspended') audio.ctx.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio.ctx = new Context();
    audio.out = audio.ctx.createDynamicsCompressor();
    audio.out.threshold.value = -1;
    audio.out.knee.value = 0;
    audio.out.ratio.value = 20;
    audio.out.attack.value = 0.001;
    audio.out.release.value = 0.08;
    audio.out.connect(audio.ctx.destination);
    for (let i = 0; i < core.cueCount(); i += 1) audio.cues.set(core.cueName(i), i);
  }

  // A cue's samples are made from its recipe by the core the first time it plays.
  function cueBuffer(cue) {
    let buffer = audio.buffers.get(cue);
    if (buffer !== undefined || !audio.cues.has(cue)) return buffer;
    const rate = audio.ctx.sampleRate;
    const n = core.synthesize(audio.cues.get(cue), rate);
    buffer = n === 0 ? null : audio.ctx.createBuffer(1, n, rate);
    if (buffer) {
      buffer.getChannelData(0).set(new Float32Array(core.module.HEAPF32.buffer, core.samples(), n));
    }
    audio.buffers.set(cue, buffer);
    return buffer;
  }

  // A short buzz where the browser has one, on the cues of a combo (a second
  // merge and on), a new highest block and a removal; with the sound off no
  // cue plays and nothing buzzes.
  const BUZZ = {
    bip2: 25,
    bip3: 25,
    bip4: 30,
    bip5: 30,
    bip6: 35,
    newMaxOcta: [60, 40, 60],
    AddedEliminated: 40,
    hammer_explosion: 40,
  };

  function buzz(cue) {
    const pattern = BUZZ[cue];
    if (pattern === undefined || typeof navigator.vibrate !== 'function') return;
    navigator.vibrate(pattern);
    hook.buzzed.push(cue);
  }

  function stopCue(cue) {
    const playing = audio.sources.get(cue);
    if (!playing) return;
    audio.sources.delete(cue);
    playing.stop();
  }

  // Each cue has its own voice: playing it again starts it afresh. A
  // suspended context starts it once the touch that woke it lifts.
  function playSounds() {
    // Most frames have none: "[]" is seen in the core's memory, no string made.
    const p = core.module._br_sounds();
    const heap = core.module.HEAPU8;
    if (heap[p] === 0x5b && heap[p + 1] === 0x5d && heap[p + 2] === 0) return;
    for (const [what, cue] of JSON.parse(core.module.UTF8ToString(p))) {
      stopCue(cue);
      if (what === 'play') buzz(cue);
      const buffer = what === 'play' && audio.ctx ? cueBuffer(cue) : null;
      if (!buffer) continue;
      const when = Math.max(audio.ctx.currentTime, audio.lastStart + kSpacing);
      if (when - audio.ctx.currentTime > kLongestWait) continue;
      audio.lastStart = when;
      const source = audio.ctx.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.out);
      source.onended = () => {
        if (audio.sources.get(cue) === source) audio.sources.delete(cue);
      };
      source.start(when);
      audio.sources.set(cue, source);
      hook.played.push(cue);
      if (hook.played.length > 100) hook.played.shift();
    }
  }

  // The page's card for a phone held sideways (index.html) covers the game:
  // the game waits under it as it does in a hidden tab.
  const sideways = window.matchMedia('(orientation: landscape) and (max-height: 500px)');

  // A hidden page is silent and stands still; shown again, it goes on from
  // where it was, the time between not counted.
  function visibility() {
    const hidden = document.hidden || sideways.matches;
    core.setHidden(hidden ? 1 : 0);
    if (hidden) {
      audio.held = Boolean(audio.ctx && audio.ctx.state === 'running');
      if (audio.held) audio.ctx.suspend();
      return;
    }
    if (audio.held) audio.ctx.resume();
    audio.held = false;
    lastTime = null;
    changed();
  }

  // ---- storage ----

  // Asked once, when the game first keeps its save (after the first turn),
  // so that the browser does not evict it.
  function keepStorage() {
    if (hook.persist !== null || !(navigator.storage && navigator.storage.persist)) return;
    hook.persist = 'asked';
    navigator.storage
      .persist()
      .then((kept) => {
        hook.persist = kept ? 'granted' : 'refused';
      })
      .catch((e) => console.warn(`Storage: cannot ask to keep the save: ${e.message}`));
  }

  // Under the settings, while they are open: a browser that would not keep
  // the page's storage for good may clear it, and a backup is then the safe way.
  function keepNote() {
    const note = document.getElementById('keep-note');
    const open = hook.persist === 'refused' && core.settingsShown() === 1;
    if (note.hidden === open) note.hidden = !open;
  }

  // The player hears once of what the page could not keep; a save refused
  // says more than a log refused.
  const FULL = {
    log: 'Storage is full. Your game is saved, but new scores stay offline until you free some space.',
    save: 'Storage is full, so the game cannot be saved. Free some space to keep your progress.',
  };
  let store = null;

  function full(what) {
    if (hook.storageFull === 'save' || hook.storageFull === what) return;
    hook.storageFull = what;
    const note = document.getElementById('storage-note');
    note.textContent = FULL[what];
    note.hidden = false;
  }

  const isGameFile = (name) => name === SAVE_FILE || name === LOG_FILE || name.startsWith(`${SAVE_FILE}.`);

  // The store, with the files of localStorage moved into it; none (and the
  // player told) when the browser gives the page no IndexedDB.
  function openStore() {
    if (!window.indexedDB) {
      full('save');
      return Promise.resolve(null);
    }
    return window.BlockriseStore.open({ isGameFile, growing: (name) => name === LOG_FILE, full })
      .then((s) => {
        if (s.moved > 0) console.info(`Storage: ${s.moved} files moved from localStorage`);
        return s;
      })
      .catch((e) => {
        console.warn(`Storage: cannot open IndexedDB: ${e && e.message}`);
        full('save');
        return null;
      });
  }

  function storeFile(name, text) {
    // The game as a file is the player's to keep: a download, not the page's storage.
    if (name === window.BlockriseTransfer.GAME_FILE) {
      if (text !== null) transfer.download(text);
      return true;
    }
    if (name === SAVE_FILE && text !== null) keepStorage();
    return store !== null && store.write(name, text);
  }

  function appendFile(name, text) {
    return store !== null && store.append(name, text);
  }

  // The core's copy of a file: what it last wrote, whether or not it has landed yet.
  function coreFile(name) {
    const p = core === null ? 0 : core.file(name);
    return p === 0 ? null : core.module.UTF8ToString(p);
  }

  // ---- game services: the leaderboard server of the page's own origin ----

  // The player the server made at the first sign-in; the game's files never hold it.
  const PLAYER_KEY = 'blockrise-online-player';
  // Seeds the server issued to that player, oldest first: only a game begun
  // on one is ranked. localStorage is the origin's, as the server is, so the
  // pool names just its player.
  const SEEDS_KEY = 'blockrise-online-seeds';
  // More are asked for when fewer are left; the pool never grows past MAX_SEEDS.
  const FEW_SEEDS = 2;
  const MAX_SEEDS = 6;
  const SEED = /^[0-9a-f]{16}$/;
  // The server's tickets are base64url, well under what a log's header takes.
  const TICKET = /^[A-Za-z0-9_-]{1,511}$/;
  const API = '/api/v1';
  const REQUEST_MS = 5000;
  // The list's rows; the player's own comes after them when it ranks below.
  const TOP = 10;
  const online = { there: false, making: false, seeding: false };

  // One request, bounded in time (and, given `maxBytes`, in size): its
  // status and JSON body (null when none, or when it is larger).
  function request(route, { maxBytes, ...init } = {}) {
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), REQUEST_MS);
    return fetch(API + route, { ...init, signal: stop.signal, cache: 'no-store' })
      .then(async (r) => ({ status: r.status, body: await (maxBytes ? boundedJson(r, maxBytes) : r.json()).catch(() => null) }))
      .finally(() => clearTimeout(timer));
  }

  async function boundedJson(r, maxBytes) {
    const reader = r.body.getReader();
    const parts = [];
    for (let size = 0; ;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > maxBytes) {
        reader.cancel();
        return null;
      }
      parts.push(value);
    }
    return new Blob(parts).text().then(JSON.parse);
  }

  function postJson(route, body, token) {
    const headers = { 'Content-Type': 'application/json' };
    if (token) headers.Authorization = `Bearer ${token}`;
    return request(route, { method: 'POST', headers, body: JSON.stringify(body) });
  }

  function storedPlayer() {
    try {
      const p = JSON.parse(localStorage.getItem(PLAYER_KEY));
      const ok = p && ['id', 'displayName', 'token'].every((k) => typeof p[k] === 'string' && p[k]);
      return ok ? p : null;
    } catch {
      return null;
    }
  }

  function seedOf(e) {
    const ok = e !== null && typeof e === 'object' && typeof e.seed === 'string' && SEED.test(e.seed)
      && typeof e.ticket === 'string' && TICKET.test(e.ticket);
    return ok ? { seed: e.seed, ticket: e.ticket } : null;
  }

  // The stored player's pool; a pool of another player's tickets is of no use.
  function storedSeeds(p) {
    try {
      const pool = JSON.parse(localStorage.getItem(SEEDS_KEY));
      if (!p || !pool || pool.player !== p.id || !Array.isArray(pool.seeds)) return [];
      return pool.seeds.slice(0, MAX_SEEDS).map(seedOf).filter((e) => e !== null);
    } catch {
      return [];
    }
  }

  // A pool that cannot be written goes whole, so that no seed plays two games.
  function keepSeeds(p, seeds) {
    try {
      if (seeds.length === 0) localStorage.removeItem(SEEDS_KEY);
      else localStorage.setItem(SEEDS_KEY, JSON.stringify({ player: p.id, seeds: seeds.slice(0, MAX_SEEDS) }));
    } catch (e) {
      console.warn(`Game services: cannot keep the seeds (${e.message}); new ones are asked for`);
      localStorage.removeItem(SEEDS_KEY);
    }
  }

  // The server no longer knows the token: a new player at the next sign-in.
  function forgetPlayer() {
    localStorage.removeItem(PLAYER_KEY);
    localStorage.removeItem(SEEDS_KEY);
  }

  // Asks for seeds when the stored player has few; one request at a time.
  function topUpSeeds() {
    const p = storedPlayer();
    if (!p || online.seeding || storedSeeds(p).length >= FEW_SEEDS) return;
    online.seeding = true;
    let again = false;
    postJson('/seeds', {}, p.token)
      .then(({ status, body }) => {
        const now = storedPlayer();
        // A player made anew meanwhile has seeds of their own to ask for.
        if (!now || now.id !== p.id) {
          again = now !== null;
          return;
        }
        if (status === 401) {
          forgetPlayer();
          return;
        }
        const issued = status === 200 && body && Array.isArray(body.seeds) ? body.seeds.map(seedOf) : [];
        if (issued.length === 0 || issued.includes(null)) {
          console.warn(`Game services: the server issued no seeds (status ${status})`);
          return;
        }
        keepSeeds(p, [...storedSeeds(p), ...issued]);
      })
      .catch((e) => lost('issue seeds', e))
      .finally(() => {
        online.seeding = false;
        if (again) topUpSeeds();
      });
  }

  function profileOf(p) {
    return JSON.stringify({ displayName: p.displayName, email: '', token: p.token, id: p.id });
  }

  // A request without an answer: the server counts as gone, said once.
  function lost(doing, e) {
    if (online.there) console.warn(`Game services: the server did not ${doing} (${e.message}); playing without game services`);
    online.there = false;
  }

  // The core hears the answer on its own clock, at the next frame.
  function answer(fn) {
    if (core === null) return;
    fn();
    changed();
  }

  const boardRoute = (board) => `/leaderboards/${encodeURIComponent(board)}`;

  const transfer = window.BlockriseTransfer.create({
    request,
    postJson,
    storedPlayer,
    keepPlayer(player) {
      localStorage.setItem(PLAYER_KEY, JSON.stringify(player));
      localStorage.removeItem(SEEDS_KEY);
      topUpSeeds();
    },
    answer,
    core: () => core,
    log: () => coreFile(LOG_FILE),
  });

  const daily = window.BlockriseDaily.create({
    request,
    postJson,
    storedPlayer,
    forgetPlayer,
    lost,
    there: () => online.there,
    date: givenDate(),
    boardsAnswered: (text) => answer(() => core.servicesDailyBoards(text)),
  });

  const gameServices = {
    available: () => online.there,
    signedIn: () => storedPlayer() !== null,
    signIn() {
      const p = storedPlayer();
      if (p) {
        Promise.resolve().then(() => answer(() => core.servicesSignedIn(profileOf(p))));
        topUpSeeds();
        daily.refresh();
        transfer.ahead(p);
        return;
      }
      // A second press while the first is on its way makes no second player.
      if (online.making) return;
      online.making = true;
      const displayName = `Player ${1000 + Math.floor(Math.random() * 9000)}`;
      postJson('/players', { displayName })
        .then(({ status, body }) => {
          const made = status === 201 && body && ['id', 'displayName', 'token'].every((k) => typeof body[k] === 'string');
          if (!made) {
            console.warn(`Game services: the server made no player (status ${status})`);
            return answer(() => core.servicesSignInFailed(status));
          }
          const player = { id: body.id, displayName: body.displayName, token: body.token };
          localStorage.setItem(PLAYER_KEY, JSON.stringify(player));
          localStorage.removeItem(SEEDS_KEY);
          topUpSeeds();
          daily.refresh();
          return answer(() => core.servicesSignedIn(profileOf(player)));
        })
        .catch((e) => {
          lost('make a player', e);
          answer(() => core.servicesSignInFailed(0));
        })
        .finally(() => {
          online.making = false;
        });
    },
    submitScore(board, score) {
      const p = storedPlayer();
      const taken = (ok) => answer(() => core.servicesSubmitted(board, ok ? 1 : 0));
      if (!p) {
        Promise.resolve().then(() => taken(false));
        return;
      }
      // A game the server holds further along is offered, never written over.
      transfer.ahead(p)
        .then((further) => (further ? { status: 409, body: null }
          : postJson(`${boardRoute(board)}/scores`, { score, log: coreFile(LOG_FILE) || '' }, p.token)))
        .then(({ status, body }) => {
          if (status === 401) forgetPlayer();
          transfer.refused(p, body);
          if (status !== 200) console.warn(`Game services: the score was not taken (status ${status})`);
          taken(status === 200 && body && body.accepted === true);
        })
        .catch((e) => {
          lost('take the score', e);
          taken(false);
        });
    },
    showLeaderboard(board) {
      const p = storedPlayer();
      const id = p ? p.id : '';
      request(`${boardRoute(board)}/top?limit=${TOP}`)
        .then(async ({ status, body }) => {
          if (status !== 200 || !body || !Array.isArray(body.entries)) {
            console.warn(`Game services: no leaderboard to show (status ${status})`);
            return;
          }
          const entries = body.entries;
          if (id && !entries.some((e) => e.id === id)) {
            const mine = await request(`${boardRoute(board)}/players/${encodeURIComponent(id)}`).catch(() => null);
            if (mine && mine.status === 200 && mine.body) entries.push({ ...mine.body, id });
          }
          answer(() => {
            if (!core.servicesScores(JSON.stringify({ player: id, entries }))) {
              console.warn('Game services: the leaderboard is not one the game can show');
            }
          });
        })
        .catch((e) => lost('send the leaderboard', e));
    },
    // The oldest seed as {"seed", "ticket"} text, gone from the pool before
    // the game starts on it; '' when there is none.
    ...transfer.services,
    ...daily.services,
    takeSeed() {
      const p = storedPlayer();
      const [first, ...rest] = storedSeeds(p);
      if (first) keepSeeds(p, rest);
      topUpSeeds();
      return first ? JSON.stringify(first) : '';
    },
  };

  // The page served by the leaderboard server finds it at its own origin;
  // anywhere else the answer is no, and the page plays without game services.
  function probeServices() {
    request('/health')
      .then(({ status, body }) => {
        online.there = status === 200 && body !== null && body.ok === true;
        if (online.there) console.info('Game services: the leaderboard server of this page answers');
        if (online.there) daily.refresh();
      })
      .catch(() => {
        online.there = false;
      });
  }

  // ---- share, addresses, leaving ----

  // Runs now inside a gesture the browser honours, or when the touch lifts.
  function withGesture(fn) {
    if (!navigator.userActivation || navigator.userActivation.isActive) fn();
    else pendingGesture = fn;
  }

  const system = {
    canShare: () => Boolean(navigator.share || (navigator.clipboard && navigator.clipboard.writeText)),
    share(title, subject, body) {
      withGesture(() => window.BlockriseDaily.share(subject || title, body));
    },
    openUrl(url) {
      if (/^https?:/i.test(url)) withGesture(() => window.open(url, '_blank', 'noopener'));
      else if (/^mailto:/i.test(url)) location.href = url;
      else console.warn(`System: not opening ${url}`);
    },
    quit,
  };

  // Leaving, visibly: an installed app closes its window where the browser
  // lets it; a tab goes back past the game's own history entry to wherever
  // the player came from, or says it can be closed when it came from nowhere.
  function quit() {
    hook.quit = true;
    const installed =
      window.matchMedia('(display-mode: standalone)').matches || navigator.standalone === true;
    if (installed) {
      window.close();
      setTimeout(farewell, 300);
      return;
    }
    const own = historyArmed ? 2 : 1;
    if (history.length > own) history.go(-own);
    else farewell();
  }

  function farewell() {
    if (core !== null) core.setHidden(1);
    if (audio.ctx) audio.ctx.suspend();
    canvas.style.display = 'none';
    const page = document.getElementById('farewell');
    page.hidden = false;
    // The click of the very touch that quit lands where "Play again" now is.
    const again = page.querySelector('a');
    again.style.pointerEvents = 'none';
    setTimeout(() => {
      again.style.pointerEvents = '';
    }, 600);
  }

  // ---- input and time ----

  function tapAt(clientX, clientY) {
    startAudio();
    // An entry of our own for the browser's back to leave, once the page was touched.
    if (!historyArmed) {
      history.pushState({ blockrise: true }, '');
      historyArmed = true;
    }
    const p = painter.toDesign(clientX, clientY);
    if (p && hits(p, 'btn_import')) transfer.chooseFile();
    else if (p) core.tap(p.x, p.y);
    playSounds();
    wake();
  }

  // Whether the point is on the button of that name that a finger reaches now.
  function hits(p, name) {
    return JSON.parse(core.buttons()).some((b) => b.path.endsWith(`/${name}`)
      && p.x >= b.x && p.x < b.x + b.w && p.y >= b.y && p.y < b.y + b.h);
  }

  function back() {
    core.back();
    playSounds();
    wake();
  }

  // Keys that stand for buttons of the game screen, as in the desktop window.
  const KEYS = {
    1: 'btn_lane1',
    2: 'btn_lane2',
    3: 'btn_lane3',
    4: 'btn_lane4',
    5: 'btn_lane5',
    h: 'btn_hammer',
    s: 'btn_swap',
    u: 'btn_undo',
  };

  function key(e) {
    if (e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
    if (e.key === 'Escape') {
      back();
      return;
    }
    const button = KEYS[e.key.toLowerCase()];
    if (!button) return;
    e.preventDefault();
    startAudio();
    core.press(button);
    playSounds();
    wake();
  }

  function listen() {
    // A tap is a finger (or button) going down, as on the desktop.
    canvas.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      tapAt(e.clientX, e.clientY);
    });
    canvas.addEventListener('pointerup', () => {
      startAudio();
      const fn = pendingGesture;
      pendingGesture = null;
      if (fn) fn();
    });
    window.addEventListener('keydown', key);
    window.addEventListener('popstate', () => {
      history.pushState({ blockrise: true }, '');
      back();
    });
    document.addEventListener('visibilitychange', visibility);
    sideways.addEventListener('change', visibility);
    window.addEventListener('resize', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  }

  function frame(time) {
    if (document.hidden) {
      looping = false;
      return;
    }
    const began = performance.now();
    const dt = lastTime === null ? 0 : (time - lastTime) / 1000;
    lastTime = time;
    const before = core.revision();
    core.advance(Math.min(Math.max(dt, 0), FRAME + MAX_GAP));
    playSounds();
    drawIfChanged();
    looping = core.revision() !== before || core.animating() || core.nextDue() >= 0;
    if (looping) requestAnimationFrame(frame);
    hook.ticks += 1;
    hook.work += performance.now() - began;
  }

  // The worker that keeps the page for offline play (sw.js), once the game
  // is on screen.
  function offline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`Offline: ${e.message}`));
  }

  // ---- start ----

  // The daily's day when no server hands one out: that of ?date= alone.
  function givenDate() {
    const d = new URLSearchParams(location.search).get('date') || '';
    return /^\d{4}-\d{2}-\d{2}$/.test(d) ? d : null;
  }

  // ?seed=N&date=YYYY-MM-DD fix the game for tests (else a random seed and
  // today); ?ads=test brings the test adverts; ?autoplay lets the game play
  // itself, as the window's --autoplay does.
  function options() {
    const q = new URLSearchParams(location.search);
    const seed = /^\d{1,15}$/.test(q.get('seed') || '')
      ? Number(q.get('seed'))
      : crypto.getRandomValues(new Uint32Array(1))[0];
    const d = givenDate();
    const t = new Date();
    const date = d ? d.split('-').map(Number) : [t.getFullYear(), t.getMonth() + 1, t.getDate()];
    return [seed, ...date, q.get('ads') === 'test' ? 1 : 0];
  }

  function bind(module) {
    const f = (name, ret, args) => module.cwrap(name, ret, args);
    // Those called every frame straight from the module, whose first call
    // puts the wasm function there: cwrap's kept stub would pass `arguments` on.
    return {
      module,
      create: f('br_create', 'number', ['number', 'number', 'number', 'number', 'number']),
      putFile: f('br_put_file', null, ['string', 'string']),
      file: f('br_file', 'number', ['string']),
      start: f('br_start', null, []),
      tap: f('br_tap', null, ['number', 'number']),
      back: f('br_back', null, []),
      press: f('br_press', 'number', ['string']),
      advance: (seconds) => module._br_advance(seconds),
      setScreen: f('br_set_screen', null, ['number', 'number', 'number', 'number', 'number', 'number']),
      view: f('br_view', 'string', []),
      buttons: f('br_buttons', 'string', []),
      setHidden: f('br_set_hidden', null, ['number']),
      rand: f('br_rand', null, ['number']),
      drawItems: () => module._br_draw_items(),
      drawWords: () => module._br_draw_words(),
      drawText: f('br_draw_text', 'string', ['number']),
      drawGeneration: () => module._br_draw_generation(),
      autoplay: f('br_autoplay', null, []),
      animating: () => module._br_animating(),
      nextDue: () => module._br_next_due(),
      revision: () => module._br_revision(),
      settingsShown: () => module._br_settings_shown(),
      screen: f('br_screen', 'string', []),
      state: f('br_state', 'string', []),
      node: f('br_node', 'string', ['string']),
      cueCount: f('br_cue_count', 'number', []),
      cueName: f('br_cue_name', 'string', ['number']),
      synthesize: f('br_synthesize', 'number', ['number', 'number']),
      samples: f('br_samples', 'number', []),
      servicesSignedIn: f('br_services_signed_in', null, ['string']),
      servicesSignInFailed: f('br_services_sign_in_failed', null, ['number']),
      servicesSubmitted: f('br_services_submitted', null, ['string', 'number']),
      servicesScores: f('br_services_scores', 'number', ['string']),
      servicesDailyBoards: f('br_services_daily_boards', 'number', ['string']),
      transferCode: f('br_transfer_code', null, ['string', 'string']),
      codeRedeemed: f('br_code_redeemed', null, ['number', 'string', 'string', 'number']),
      gameAhead: f('br_game_ahead', null, ['string', 'number']),
    };
  }

  function expose() {
    Object.assign(hook, {
      advance(seconds) {
        core.advance(seconds);
        playSounds();
        drawIfChanged();
        wake();
      },
      state: () => JSON.parse(core.state()),
      // The frame drawn again without the static layer, every item in order
      // from bitmaps made anew.
      drawAfresh() {
        painter.forgetLayer();
        painter.passCaches(true);
        dirty = true;
        drawIfChanged();
        painter.passCaches(false);
      },
      rand: (index) => core.rand(index),
      audioState: () => (audio.ctx ? audio.ctx.state : 'none'),
      node: (path) => JSON.parse(core.node(path)),
      buttons: () => JSON.parse(core.buttons()),
      view: () => JSON.parse(core.view()),
      screen: () => core.screen(),
      toClient: painter.toClient,
      servicesThere: () => online.there,
      daily: () => daily.services.dailySeed(),
      file: coreFile,
      // The file as IndexedDB holds it once the writes begun before have landed.
      stored: (name) => (store === null ? Promise.resolve(null) : store.read(name)),
    });
  }

  fit();
  probeServices();
  topUpSeeds();
  hook.ready = Promise.all([
    typeof createBlockrise === 'function'
      ? createBlockrise({ storeFile, appendFile, gameServices, ...system })
      : Promise.reject(new Error('the game core did not load')),
    openStore(),
  ])
    .then(([module, opened]) => {
      core = bind(module);
      store = opened;
      if (!core.create(...options())) throw new Error('the game could not start');
      fit();
      // With the copies of saves set aside, so that the core can drop the oldest,
      // and the game's log, which the core picks the game up from.
      if (store !== null) for (const [name, text] of store.files) core.putFile(name, text);
      core.start();
      if (new URLSearchParams(location.search).has('autoplay')) core.autoplay();
      expose();
      listen();
      if (document.hidden) visibility();
      offline();
      playSounds();
      drawIfChanged();
      wake();
    })
    .catch((e) => {
      console.error(e);
      hook.error = e.message;
      painter.message(`Blockrise could not start: ${e.message}`);
    });
})();
