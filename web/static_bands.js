// The painter's static layer: the items at rest drawn once into bands of
// offscreen canvases across the canvas, copied under each frame (the
// desktop's StaticLayer, src/platform/sdl/static_layer.h). Chromium copies a
// canvas whole on its first change after it was drawn from, so an item that
// joins or goes redraws and copies only its bands. `items` draws an item on
// a context whose top is at a canvas row (`draw(target, top, u32, f32, at,
// text)`), tells whether its pixels may join (`joinable(u32, f32, at)`),
// and gives the words a record has and the backdrop.
'use strict';

window.BlockriseStaticBands = (canvas, view, items) => {
  const WORDS = items.words;
  const BAND_ROWS = 256;
  const MAX_BANDS = 32;
  // Frames an item stays the same before it joins the static layer: a score
  // counting up stays out, and the layer, whose every change costs a copy of
  // the band it changes, changes in fewer waves.
  const JOIN_AFTER = 6;
  // `blank` bands hold nothing yet.
  let bands = [];
  let bandsWidth = 0;
  let bandsHeight = 0;

  // By item: its words the frame before, how many frames it has been at
  // rest (the same words, matched across frames by the runs of items that
  // lead and end both lists), whether it is in the layer, the box its
  // pixels may land in (x0, y0, x1, y1 in canvas pixels, never less than they
  // cover) and the bands that box touches, a bit each. The next frame's
  // rests, holds and bands are made in the spare arrays.
  let before = new Uint32Array(0);
  let beforeCount = 0;
  let rest = new Uint8Array(0);
  let held = new Uint32Array(0);
  let nextRest = new Uint8Array(0);
  let nextHeld = new Uint32Array(0);
  let extents = new Float32Array(0);
  let bandsOf = new Uint32Array(0);
  let nextBandsOf = new Uint32Array(0);

  function grow(count) {
    if (held.length >= count) return;
    const n = Math.max(count, held.length * 2, 64);
    const b = new Uint32Array(n * WORDS);
    b.set(before);
    before = b;
    // Of the same kind, with what it held.
    const keep = (a) => {
      const m = new a.constructor(n);
      m.set(a);
      return m;
    };
    rest = keep(rest);
    held = keep(held);
    bandsOf = keep(bandsOf);
    nextRest = new Uint8Array(n);
    nextHeld = new Uint32Array(n);
    nextBandsOf = new Uint32Array(n);
    extents = new Float32Array(n * 4);
  }

  // Whether item i now has the words item j had the frame before.
  function same(u32, i, j) {
    for (let a = i * WORDS, b = j * WORDS, end = a + WORDS; a < end; a += 1, b += 1) {
      if (u32[a] !== before[b]) return false;
    }
    return true;
  }

  function dropLayer() {
    held.fill(0);
    for (let k = 0; k < bands.length; k += 1) bands[k].blank = true;
  }

  // The bands in `mask` start blank: no item is held in them any more.
  function dropBands(mask, count) {
    if (mask === 0) return;
    for (let i = 0; i < count; i += 1) held[i] &= ~mask;
    for (let k = 0; k < bands.length; k += 1) if ((mask & (1 << k)) !== 0) bands[k].blank = true;
  }

  // Bands of BAND_ROWS rows, or taller so that at most MAX_BANDS cover the canvas.
  function makeBands() {
    bandsWidth = canvas.width;
    bandsHeight = canvas.height;
    const rows = Math.max(BAND_ROWS, Math.ceil(bandsHeight / MAX_BANDS));
    bands = [];
    for (let top = 0; top < bandsHeight; top += rows) {
      const c = document.createElement('canvas');
      c.width = bandsWidth;
      c.height = Math.min(rows, bandsHeight - top);
      bands.push({ canvas: c, ctx: c.getContext('2d', { alpha: false }), top, blank: true });
    }
  }

  // The bands item i's extent touches, a bit each.
  function bandMask(i) {
    const rows = bands.length > 0 ? bands[0].canvas.height : 1;
    const first = Math.max(0, Math.floor(extents[i * 4 + 1] / rows));
    const last = Math.min(bands.length - 1, Math.floor(extents[i * 4 + 3] / rows));
    let mask = 0;
    for (let k = first; k <= last; k += 1) mask |= 1 << k;
    return mask >>> 0;
  }

  // Drawn anew from the next frames on: the view moved, a picture came, or
  // the string ids that the items' words hold were given out anew.
  function forgetLayer() {
    dropLayer();
    beforeCount = 0;
  }

  // Soft edges and rounding to whole pixels; text is not measured, so it
  // spans the canvas's width, and its rows two lines each round its box.
  function extent(u32, f32, i, text) {
    const at = i * WORDS;
    const s = view.scale;
    const x0 = view.x + f32[at + 1] * s;
    const y0 = view.y + f32[at + 2] * s;
    const w = f32[at + 3] * s;
    const h = f32[at + 4] * s;
    const turned = f32[at + 5] % 360 !== 0;
    // Written straight into the array, with no variable that takes one value
    // or another (which the compiler may box).
    const e = i * 4;
    if (u32[at] === 1) {
      const t = text(u32[at + 7]);
      let rows = 1;
      for (let k = t.indexOf('\n'); k >= 0; k = t.indexOf('\n', k + 1)) rows += 1;
      const reach = rows * 2 * f32[at + 8] * s;
      extents[e] = -2;
      extents[e + 2] = canvas.width + 2;
      if (turned) {
        extents[e + 1] = -2;
        extents[e + 3] = canvas.height + 2;
      } else {
        extents[e + 1] = y0 - reach - 2;
        extents[e + 3] = y0 + h + reach + 2;
      }
    } else if (turned) {
      // Math.hypot would make an array of its arguments.
      const half = Math.sqrt(w * w + h * h) / 2;
      const mx = x0 + w / 2;
      const my = y0 + h / 2;
      extents[e] = mx - half - 2;
      extents[e + 1] = my - half - 2;
      extents[e + 2] = mx + half + 2;
      extents[e + 3] = my + half + 2;
    } else {
      extents[e] = x0 - 2;
      extents[e + 1] = y0 - 2;
      extents[e + 2] = x0 + w + 2;
      extents[e + 3] = y0 + h + 2;
    }
    nextBandsOf[i] = bandMask(i);
  }

  function overlap(i, j) {
    const a = i * 4;
    const b = j * 4;
    return extents[a] < extents[b + 2] && extents[b] < extents[a + 2] &&
      extents[a + 1] < extents[b + 3] && extents[b + 1] < extents[a + 3];
  }

  // The bands in which an item drawn before item j on the screen, outside
  // the layer there, may touch it.
  function underMoving(j) {
    let mask = 0;
    for (let i = 0; i < j; i += 1) if ((bandsOf[i] & ~held[i]) !== 0 && overlap(i, j)) mask |= bandsOf[i] & ~held[i];
    return mask;
  }

  // Marks what is at rest, lets go of the layer when an item in it changed
  // or a moving one came over it, and draws the items that join it.
  function updateLayer(count, u32, f32, text) {
    grow(count);
    if (bandsWidth !== canvas.width || bandsHeight !== canvas.height) {
      makeBands();
      dropLayer();
    }
    // An item that comes, goes or changes leaves those before and after it
    // where they were: only an item of the layer that went takes it down.
    let lead = 0;
    while (lead < count && lead < beforeCount && same(u32, lead, lead)) lead += 1;
    let tail = 0;
    while (tail < count - lead && tail < beforeCount - lead &&
      same(u32, count - 1 - tail, beforeCount - 1 - tail)) tail += 1;
    let drop = 0;
    for (let j = lead; j < beforeCount - tail; j += 1) drop |= held[j];
    dropBands(drop, beforeCount);
    for (let i = 0; i < count; i += 1) {
      const j = i < lead ? i : i >= count - tail ? i - count + beforeCount : -1;
      nextRest[i] = j < 0 ? 0 : Math.min(255, rest[j] + 1);
      nextHeld[i] = j < 0 ? 0 : held[j];
      extent(u32, f32, i, text);
    }
    const spareRest = rest;
    rest = nextRest;
    nextRest = spareRest;
    const spareHeld = held;
    held = nextHeld;
    nextHeld = spareHeld;
    const spareBands = bandsOf;
    bandsOf = nextBandsOf;
    nextBandsOf = spareBands;
    for (let a = 0, end = count * WORDS; a < end; a += 1) before[a] = u32[a];
    beforeCount = count;
    // A band goes where an item drawn on the screen there comes over one of it.
    drop = 0;
    for (let i = 0; i < count; i += 1) if (held[i] !== 0) drop |= held[i] & underMoving(i);
    dropBands(drop, count);
    // In draw order, so each joins a band over those before it there.
    for (let i = 0; i < count; i += 1) {
      if (held[i] === bandsOf[i] || rest[i] < JOIN_AFTER || !items.joinable(u32, f32, i * WORDS)) continue;
      const joins = bandsOf[i] & ~held[i] & ~underMoving(i);
      if (joins === 0) continue;
      held[i] |= joins;
      for (let k = 0; k < bands.length; k += 1) {
        if ((joins & (1 << k)) === 0) continue;
        const band = bands[k];
        if (band.blank) {
          band.blank = false;
          band.ctx.setTransform(1, 0, 0, 1, 0, 0);
          band.ctx.fillStyle = items.backdrop;
          band.ctx.fillRect(0, 0, band.canvas.width, band.canvas.height);
        }
        items.draw(band.ctx, band.top, u32, f32, i * WORDS, text);
      }
    }
  }

  // The bands under the frame, blank ones as the backdrop; false when every
  // band is blank and nothing was drawn.
  function copy(screen) {
    let used = false;
    for (let k = 0; k < bands.length; k += 1) used = used || !bands[k].blank;
    if (!used) return false;
    screen.fillStyle = items.backdrop;
    for (let k = 0; k < bands.length; k += 1) {
      const band = bands[k];
      if (band.blank) screen.fillRect(0, band.top, band.canvas.width, band.canvas.height);
      else screen.drawImage(band.canvas, 0, band.top);
    }
    return true;
  }

  // The items the layer does not hold whole, in order over it.
  function drawOver(screen, count, u32, f32, text) {
    for (let i = 0; i < count; i += 1) {
      if (held[i] === 0) items.draw(screen, 0, u32, f32, i * WORDS, text);
      else if (held[i] !== bandsOf[i]) drawClipped(screen, u32, f32, i, text);
    }
  }

  // An item held in some of its bands, drawn on the screen in the others:
  // band edges lie on whole rows, so the clip leaves its pixels as they are.
  function drawClipped(screen, u32, f32, i, text) {
    const outside = bandsOf[i] & ~held[i];
    screen.save();
    screen.setTransform(1, 0, 0, 1, 0, 0);
    screen.beginPath();
    for (let k = 0; k < bands.length; k += 1) {
      if ((outside & (1 << k)) !== 0) screen.rect(0, bands[k].top, bands[k].canvas.width, bands[k].canvas.height);
    }
    screen.clip();
    items.draw(screen, 0, u32, f32, i * WORDS, text);
    screen.restore();
  }

  return { update: updateLayer, copy, drawOver, forget: forgetLayer };
};
