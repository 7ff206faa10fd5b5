// The browser front end: the game core (blockrise.js + .wasm) runs the game;
// this script feeds it taps, the back key and time, draws its draw list on a
// canvas, plays its cues with Web Audio and keeps its files in localStorage.
'use strict';

(() => {
  const DESIGN_W = 576;
  const DESIGN_H = 1024;
  const LETTERBOX = '#0a0b10';
  const BACKDROP = '#161824';
  const FRAME = 1 / 60;
  // A longer gap (a hidden tab, a debugger) runs the game on by this at most.
  const MAX_GAP = 0.25;
  const SAVE_FILE = 'mn6.json';
  // DejaVu Sans, the desktop's font: line height and skip in ems.
  const LINE_EMS = 1.164;
  const TINTED_KEPT = 300;

  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d');
  const view = { scale: 1, x: 0, y: 0 };
  const pictures = new Map();
  const tinted = new Map();
  const audio = { ctx: null, cues: new Map(), buffers: new Map(), sources: new Map() };
  const hook = { ready: null, frames: 0, firstFrame: null, played: [] };
  window.blockrise = hook;

  let core = null;
  let dirty = true;
  let drawnRevision = -1;
  let lastTime = null;
  let historyArmed = false;

  function colour(n) {
    return `rgba(${n >>> 24},${(n >>> 16) & 255},${(n >>> 8) & 255},${(n & 255) / 255})`;
  }

  // ---- the canvas and the design space ----

  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const cssW = window.innerWidth;
    const cssH = window.innerHeight;
    canvas.style.width = `${cssW}px`;
    canvas.style.height = `${cssH}px`;
    canvas.width = Math.max(1, Math.round(cssW * dpr));
    canvas.height = Math.max(1, Math.round(cssH * dpr));
    view.scale = Math.min(canvas.width / DESIGN_W, canvas.height / DESIGN_H);
    view.x = (canvas.width - DESIGN_W * view.scale) / 2;
    view.y = (canvas.height - DESIGN_H * view.scale) / 2;
    dirty = true;
  }

  // The design point under a client (CSS pixel) point; null in the letterbox.
  function toDesign(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    const px = ((clientX - r.left) * canvas.width) / r.width;
    const py = ((clientY - r.top) * canvas.height) / r.height;
    const x = (px - view.x) / view.scale;
    const y = (py - view.y) / view.scale;
    return x >= 0 && y >= 0 && x < DESIGN_W && y < DESIGN_H ? { x, y } : null;
  }

  function toClient(x, y) {
    const r = canvas.getBoundingClientRect();
    return {
      x: r.left + ((view.x + x * view.scale) * r.width) / canvas.width,
      y: r.top + ((view.y + y * view.scale) * r.height) / canvas.height,
    };
  }

  // ---- drawing ----

  function roundedRect(x, y, w, h, r) {
    const k = Math.max(0, Math.min(r, w / 2, h / 2));
    ctx.beginPath();
    ctx.moveTo(x + k, y);
    ctx.arcTo(x + w, y, x + w, y + h, k);
    ctx.arcTo(x + w, y + h, x, y + h, k);
    ctx.arcTo(x, y + h, x, y, k);
    ctx.arcTo(x, y, x + w, y, k);
    ctx.closePath();
  }

  // The border lies inside the box; the fill only inside the border.
  function drawBox(w, h, fill, radius, borderWidth, border) {
    const s = view.scale;
    const r = radius < 0.5 ? 0 : radius * s;
    const bordered = borderWidth > 0 && (border & 255) > 0;
    if ((fill & 255) === 0 && !bordered) return;
    if (!bordered) {
      roundedRect(-w / 2, -h / 2, w, h, r);
      ctx.fillStyle = colour(fill);
      ctx.fill();
      return;
    }
    const b = Math.max(borderWidth * s, 1);
    if ((fill & 255) > 0 && w > 2 * b && h > 2 * b) {
      roundedRect(-w / 2 + b, -h / 2 + b, w - 2 * b, h - 2 * b, r - b);
      ctx.fillStyle = colour(fill);
      ctx.fill();
    }
    roundedRect(-w / 2 + b / 2, -h / 2 + b / 2, w - b, h - b, r - b / 2);
    ctx.lineWidth = b;
    ctx.strokeStyle = colour(border);
    ctx.stroke();
  }

  function drawText(w, h, rgba, text, size, bold, halign, valign, upright) {
    if (text === '' || (rgba & 255) === 0) return;
    const px = Math.max(1, Math.round(size * view.scale));
    ctx.font = `${bold ? 'bold ' : ''}${px}px "DejaVu Sans", Verdana, sans-serif`;
    ctx.fillStyle = colour(rgba);
    ctx.textAlign = ['left', 'center', 'right'][halign];
    ctx.textBaseline = 'middle';
    const lines = text.split('\n');
    const skip = Math.round(px * LINE_EMS);
    const total = lines.length * skip;
    let top = -h / 2;
    if (valign === 1) top += (h - total) / 2;
    if (valign === 2) top += h - total;
    const x = [-w / 2, 0, w / 2][halign];
    lines.forEach((line, i) => {
      const y = top + i * skip + skip / 2;
      ctx.fillText(line, x, upright ? Math.round(y) : y);
    });
  }

  // Pictures are fetched once and drawn from a blob with an intrinsic size,
  // which some browsers need before they draw an SVG on a canvas.
  function picture(name) {
    let p = pictures.get(name);
    if (p) return p;
    p = { image: null, failed: false };
    pictures.set(name, p);
    fetch(`assets/${encodeURIComponent(name)}.svg`)
      .then((r) => (r.ok ? r.text() : Promise.reject(new Error(`HTTP ${r.status}`))))
      .then((svg) => {
        const sized = /<svg[^>]*\swidth=/.test(svg)
          ? svg
          : svg.replace(/<svg\b/, '<svg width="256" height="256"');
        const image = new Image();
        image.onload = () => {
          p.image = image;
          dirty = true;
        };
        image.onerror = () => fail(p, name, 'not an image');
        image.src = URL.createObjectURL(new Blob([sized], { type: 'image/svg+xml' }));
      })
      .catch((e) => fail(p, name, e.message));
    return p;
  }

  function fail(p, name, why) {
    console.warn(`Picture: cannot draw ${name}.svg: ${why}`);
    p.failed = true;
    dirty = true;
  }

  // The tint multiplies the picture's colours, as the desktop's colour mod
  // does; its alpha is applied when the result is drawn.
  function tintedPicture(name, image, w, h, rgba) {
    const rgb = rgba >>> 8;
    if (rgb === 0xffffff) return image;
    const W = Math.min(4096, Math.max(1, Math.round(w)));
    const H = Math.min(4096, Math.max(1, Math.round(h)));
    const key = `${name}|${W}|${H}|${rgb}`;
    let c = tinted.get(key);
    if (c) return c;
    c = document.createElement('canvas');
    c.width = W;
    c.height = H;
    const t = c.getContext('2d');
    t.drawImage(image, 0, 0, W, H);
    t.globalCompositeOperation = 'multiply';
    t.fillStyle = colour(rgba | 255);
    t.fillRect(0, 0, W, H);
    t.globalCompositeOperation = 'destination-in';
    t.drawImage(image, 0, 0, W, H);
    if (tinted.size >= TINTED_KEPT) tinted.delete(tinted.keys().next().value);
    tinted.set(key, c);
    return c;
  }

  function drawPicture(w, h, rgba, name) {
    if ((rgba & 255) === 0) return;
    const p = picture(name);
    if (p.failed) {
      drawBox(w, h, rgba, (Math.min(w, h) * 0.15) / view.scale, 0, 0);
    } else if (p.image) {
      ctx.globalAlpha = (rgba & 255) / 255;
      ctx.drawImage(tintedPicture(name, p.image, w, h, rgba), -w / 2, -h / 2, w, h);
      ctx.globalAlpha = 1;
    }
  }

  function drawItem(item) {
    const [kind, x, y, w0, h0, rotation, rgba] = item;
    const s = view.scale;
    const w = w0 * s;
    const h = h0 * s;
    if (w <= 0 || h <= 0) return;
    const a = (rotation * Math.PI) / 180;
    const cos = Math.cos(a);
    const sin = Math.sin(a);
    // Each item is drawn about its own centre, turned by its rotation.
    ctx.setTransform(cos, sin, -sin, cos, view.x + x * s + w / 2, view.y + y * s + h / 2);
    if (kind === 0) drawBox(w, h, rgba, item[7], item[8], item[9]);
    else if (kind === 1)
      drawText(w, h, rgba, item[7], item[8], item[9], item[10], item[11], rotation === 0);
    else drawPicture(w, h, rgba, item[7]);
  }

  function draw() {
    const list = JSON.parse(core.draw());
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = LETTERBOX;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    // Whatever slides out of the design space stays out of the letterbox.
    const left = Math.floor(view.x);
    const top = Math.floor(view.y);
    const right = Math.ceil(view.x + DESIGN_W * view.scale);
    const bottom = Math.ceil(view.y + DESIGN_H * view.scale);
    ctx.save();
    ctx.beginPath();
    ctx.rect(left, top, right - left, bottom - top);
    ctx.clip();
    ctx.fillStyle = BACKDROP;
    ctx.fillRect(left, top, right - left, bottom - top);
    for (const item of list) drawItem(item);
    ctx.restore();
    hook.frames += 1;
    if (hook.firstFrame === null) hook.firstFrame = performance.now();
  }

  function drawIfChanged() {
    const revision = core.revision();
    if (!dirty && revision === drawnRevision && !core.animating()) return;
    drawnRevision = revision;
    dirty = false;
    draw();
  }

  // ---- sound ----

  // Made on the first tap, as browsers let pages make sound only after one.
  function startAudio() {
    if (audio.ctx) {
      if (audio.ctx.state === 'suspended') audio.ctx.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio.ctx = new Context();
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

  function stopCue(cue) {
    const playing = audio.sources.get(cue);
    if (!playing) return;
    audio.sources.delete(cue);
    playing.stop();
  }

  // Each cue has its own voice: playing it again starts it afresh.
  function playSounds() {
    for (const [what, cue] of JSON.parse(core.sounds())) {
      stopCue(cue);
      if (what !== 'play' || !audio.ctx || audio.ctx.state !== 'running') continue;
      const buffer = cueBuffer(cue);
      if (!buffer) continue;
      const source = audio.ctx.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.ctx.destination);
      source.onended = () => {
        if (audio.sources.get(cue) === source) audio.sources.delete(cue);
      };
      source.start();
      audio.sources.set(cue, source);
      hook.played.push(cue);
      if (hook.played.length > 100) hook.played.shift();
    }
  }

  // ---- storage ----

  function storeFile(name, text) {
    try {
      if (text === null) localStorage.removeItem(name);
      else localStorage.setItem(name, text);
      return true;
    } catch (e) {
      console.warn(`Storage: cannot keep ${name}: ${e.message}`);
      return false;
    }
  }

  function storedFile(name) {
    try {
      return localStorage.getItem(name);
    } catch (e) {
      console.warn(`Storage: cannot read ${name}: ${e.message}`);
      return null;
    }
  }

  // ---- input and time ----

  function tapAt(clientX, clientY) {
    startAudio();
    // An entry of our own to go back from, once the page has been touched.
    if (!historyArmed) {
      history.pushState({ blockrise: true }, '');
      historyArmed = true;
    }
    const p = toDesign(clientX, clientY);
    if (p) core.tap(p.x, p.y);
    playSounds();
  }

  function back() {
    core.back();
    playSounds();
  }

  function listen() {
    const down = (e, x, y) => {
      e.preventDefault();
      tapAt(x, y);
    };
    if (window.PointerEvent) {
      canvas.addEventListener('pointerdown', (e) => {
        if (e.isPrimary && e.button === 0) down(e, e.clientX, e.clientY);
      });
    } else {
      canvas.addEventListener('touchstart', (e) => {
        for (const t of e.changedTouches) down(e, t.clientX, t.clientY);
      }, { passive: false });
      canvas.addEventListener('mousedown', (e) => {
        if (e.button === 0) down(e, e.clientX, e.clientY);
      });
    }
    window.addEventListener('keydown', (e) => {
      if (e.key === 'Escape' && !e.repeat) back();
    });
    window.addEventListener('popstate', () => {
      history.pushState({ blockrise: true }, '');
      back();
    });
    window.addEventListener('resize', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  }

  function frame(time) {
    requestAnimationFrame(frame);
    const dt = lastTime === null ? 0 : (time - lastTime) / 1000;
    lastTime = time;
    core.advance(Math.min(Math.max(dt, 0), FRAME + MAX_GAP));
    playSounds();
    drawIfChanged();
  }

  // ---- start ----

  function seedAndDate() {
    const q = new URLSearchParams(location.search);
    let seed = Number(q.get('seed'));
    if (!/^\d{1,15}$/.test(q.get('seed') || '')) {
      seed = crypto.getRandomValues(new Uint32Array(1))[0];
    }
    const d = /^(\d{4})-(\d{2})-(\d{2})$/.exec(q.get('date') || '');
    const today = new Date();
    const date = d ? d.slice(1).map(Number) : [today.getFullYear(), today.getMonth() + 1, today.getDate()];
    return { seed, date };
  }

  function bind(module) {
    const f = (name, ret, args) => module.cwrap(name, ret, args);
    return {
      module,
      create: f('br_create', 'number', ['number', 'number', 'number', 'number']),
      putFile: f('br_put_file', null, ['string', 'string']),
      file: f('br_file', 'number', ['string']),
      start: f('br_start', null, []),
      tap: f('br_tap', null, ['number', 'number']),
      back: f('br_back', null, []),
      advance: f('br_advance', null, ['number']),
      draw: f('br_draw', 'string', []),
      sounds: f('br_sounds', 'string', []),
      animating: f('br_animating', 'number', []),
      nextDue: f('br_next_due', 'number', []),
      revision: f('br_revision', 'number', []),
      screen: f('br_screen', 'string', []),
      state: f('br_state', 'string', []),
      node: f('br_node', 'string', ['string']),
      rand: f('br_rand', null, ['number']),
      cueCount: f('br_cue_count', 'number', []),
      cueName: f('br_cue_name', 'string', ['number']),
      synthesize: f('br_synthesize', 'number', ['number', 'number']),
      samples: f('br_samples', 'number', []),
    };
  }

  function showError(message) {
    console.error(message);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#ccc';
    ctx.font = `${16 * (window.devicePixelRatio || 1)}px sans-serif`;
    ctx.fillText(message, 16, canvas.height / 2);
  }

  // The test hook: time, state and places, for the browser tests.
  function expose() {
    Object.assign(hook, {
      advance(seconds) {
        core.advance(seconds);
        playSounds();
        drawIfChanged();
      },
      state: () => JSON.parse(core.state()),
      node: (path) => JSON.parse(core.node(path)),
      screen: () => core.screen(),
      rand: (index) => core.rand(index),
      toClient,
      file(name) {
        const p = core.file(name);
        return p === 0 ? null : core.module.UTF8ToString(p);
      },
    });
  }

  fit();
  hook.ready = (typeof createBlockrise === 'function'
    ? createBlockrise({ storeFile })
    : Promise.reject(new Error('the game core did not load'))
  ).then((module) => {
    core = bind(module);
    const { seed, date } = seedAndDate();
    if (!core.create(seed, ...date)) throw new Error('the game could not start');
    const saved = storedFile(SAVE_FILE);
    if (saved !== null) core.putFile(SAVE_FILE, saved);
    core.start();
    expose();
    listen();
    playSounds();
    drawIfChanged();
    requestAnimationFrame(frame);
  }).catch((e) => showError(`Blockrise could not start: ${e.message}`));
})();
