// Draws the game's draw list (records of 32-bit words, see
// src/web/draw_buffer.h) on a canvas with the Canvas 2D API, as the desktop
// renderer does: the design space where the core placed it (setView), the
// screen round it the backdrop, each item turned about its own centre. Boxes
// and text lines are drawn once into small offscreen canvases and copied from
// there; large boxes keep their outline as a Path2D. Items at rest are drawn
// once into an offscreen canvas, the static layer, copied under each frame
// (the desktop's StaticLayer, src/platform/sdl/static_layer.h).
'use strict';

window.BlockrisePainter = (canvas, onPicture) => {
  const DESIGN_W = 576;
  const DESIGN_H = 1024;
  const BACKDROP = '#1b1f3b';
  // DejaVu Sans, the desktop's font: line height and skip in ems.
  const LINE_EMS = 1.164;
  const TINTED_KEPT = 300;
  const SHAPES_KEPT = 400;
  const LINES_KEPT = 400;
  // Boxes up to this many device pixels a side are kept as bitmaps.
  const BITMAP_SIDE = 400;
  const WORDS = 13;
  // Frames an item stays the same before it joins the static layer: a score
  // counting up stays out, and the layer, whose every change costs a copy of
  // the whole canvas, changes in fewer waves.
  const JOIN_AFTER = 6;

  // Every pixel is painted each frame, so the canvas is opaque; desynchronized,
  // it is shown without the compositor's copy of the whole canvas each frame,
  // which at a phone's pixel ratio costs the main thread more than the drawing.
  const screen = canvas.getContext('2d', { alpha: false, desynchronized: true });
  // What the items are drawn on: the screen, or the static layer while items join it.
  let ctx = screen;
  const layer = document.createElement('canvas');
  const layerCtx = layer.getContext('2d', { alpha: false });
  const view = { scale: 1, x: 0, y: 0, h: DESIGN_H };
  const pictures = new Map();
  const tinted = new Map();
  const shapes = new Map();
  const outlines = new Map();
  const lines = new Map();
  const measure = document.createElement('canvas').getContext('2d');

  // The size an item being scaled is drawn at before it is scaled to its size
  // of the moment: the smallest step of a ladder of quarter octaves (1 to 8,
  // then 10, 11, 13, 16, ...) that holds it, as the desktop's painter does.
  function sizeClass(pixels) {
    if (pixels <= 8) return Math.max(1, pixels);
    for (let step = 1; ; step += 1) {
      const size = Math.round(8 * 2 ** (step / 4));
      if (size >= pixels) return size;
    }
  }

  // A map that forgets its oldest entry past `max`; a hit becomes the newest.
  function kept(map, key, max, make) {
    let v = map.get(key);
    if (v !== undefined) {
      map.delete(key);
      map.set(key, v);
      return v;
    }
    v = make();
    if (map.size >= max) map.delete(map.keys().next().value);
    map.set(key, v);
    return v;
  }

  // Colour strings are kept, so a frame makes none.
  const colours = new Map();
  function colour(n) {
    let c = colours.get(n);
    if (c === undefined) {
      c = `rgba(${n >>> 24},${(n >>> 16) & 255},${(n >>> 8) & 255},${(n & 255) / 255})`;
      if (colours.size >= SHAPES_KEPT) colours.clear();
      colours.set(n, c);
    }
    return c;
  }

  // The canvas fills the viewport in device pixels.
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
    forgetLayer();
  }

  // The design space's place on the canvas as the core shapes it: device
  // pixels per design unit, the canvas pixels of its (0, 0), and its height.
  function setView(scale, x, y, h) {
    if (scale !== view.scale || x !== view.x || y !== view.y || h !== view.h) forgetLayer();
    Object.assign(view, { scale, x, y, h });
  }

  // The design point under a client (CSS pixel) point; null outside the design space.
  function toDesign(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    const px = ((clientX - r.left) * canvas.width) / r.width;
    const py = ((clientY - r.top) * canvas.height) / r.height;
    const x = (px - view.x) / view.scale;
    const y = (py - view.y) / view.scale;
    return x >= 0 && y >= 0 && x < DESIGN_W && y < view.h ? { x, y } : null;
  }

  function toClient(x, y) {
    const r = canvas.getBoundingClientRect();
    return {
      x: r.left + ((view.x + x * view.scale) * r.width) / canvas.width,
      y: r.top + ((view.y + y * view.scale) * r.height) / canvas.height,
    };
  }

  function roundedPath(path, x, y, w, h, r) {
    const k = Math.max(0, Math.min(r, w / 2, h / 2));
    path.moveTo(x + k, y);
    path.arcTo(x + w, y, x + w, y + h, k);
    path.arcTo(x + w, y + h, x, y + h, k);
    path.arcTo(x, y + h, x, y, k);
    path.arcTo(x, y, x + w, y, k);
    path.closePath();
  }

  // The border lies inside the box; the fill only inside the border.
  function paintBox(c, w, h, fill, r, b, border) {
    if (b === 0) {
      const path = new Path2D();
      roundedPath(path, -w / 2, -h / 2, w, h, r);
      c.fillStyle = colour(fill);
      c.fill(path);
      return;
    }
    if ((fill & 255) > 0 && w > 2 * b && h > 2 * b) {
      const inside = new Path2D();
      roundedPath(inside, -w / 2 + b, -h / 2 + b, w - 2 * b, h - 2 * b, r - b);
      c.fillStyle = colour(fill);
      c.fill(inside);
    }
    const ring = new Path2D();
    roundedPath(ring, -w / 2 + b / 2, -h / 2 + b / 2, w - b, h - b, r - b / 2);
    c.lineWidth = b;
    c.strokeStyle = colour(border);
    c.stroke(ring);
  }

  // A box at whole device pixels, drawn once into a canvas of its own.
  function boxBitmap(W, H, fill, r, b, border) {
    return kept(shapes, `${W}|${H}|${r}|${fill}|${b}|${border}`, SHAPES_KEPT, () => {
      const c = document.createElement('canvas');
      c.width = W;
      c.height = H;
      const t = c.getContext('2d');
      t.translate(W / 2, H / 2);
      paintBox(t, W, H, fill, r, b, border);
      return c;
    });
  }

  // A box's outline, kept while its size holds.
  function outline(w, h, r) {
    return kept(outlines, `${w}|${h}|${r}`, SHAPES_KEPT, () => {
      const path = new Path2D();
      roundedPath(path, -w / 2, -h / 2, w, h, r);
      return path;
    });
  }

  // Small boxes come from bitmaps (an unbordered one's alpha applied as it is
  // copied, so fades reuse it; one being scaled drawn from its size class);
  // large ones from their kept outline.
  function drawBox(w, h, fill, radius, borderWidth, border, upright, scale) {
    const r = radius < 0.5 ? 0 : radius * view.scale;
    const bordered = borderWidth > 0 && (border & 255) > 0;
    if ((fill & 255) === 0 && !bordered) return;
    const b = bordered ? Math.max(borderWidth * view.scale, 1) : 0;
    const W = Math.round(w);
    const H = Math.round(h);
    if (W > BITMAP_SIDE || H > BITMAP_SIDE) {
      if (r === 0 && !bordered && upright) {
        ctx.fillStyle = colour(fill);
        ctx.fillRect(-w / 2, -h / 2, w, h);
        return;
      }
      if (!bordered) {
        ctx.fillStyle = colour(fill);
        ctx.fill(outline(w, h, r));
        return;
      }
      paintBox(ctx, w, h, fill, r, b, border);
      return;
    }
    if (W < 1 || H < 1) return;
    const alpha = bordered ? 255 : fill & 255;
    const solid = bordered ? fill : (fill | 255) >>> 0;
    if (scale !== 1) {
      const side = Math.max(w, h);
      const k = sizeClass(Math.ceil(side)) / side;
      const shape = boxBitmap(Math.max(1, Math.round(w * k)), Math.max(1, Math.round(h * k)), solid,
        Math.round(r * k * 2) / 2, b * k, border);
      ctx.globalAlpha = alpha / 255;
      ctx.drawImage(shape, -w / 2, -h / 2, w, h);
      ctx.globalAlpha = 1;
      return;
    }
    // Upright, the bitmap lands on whole pixels, as sharp as it was drawn.
    const dx = upright ? Math.round(cx - W / 2) - cx : -W / 2;
    const dy = upright ? Math.round(cy - H / 2) - cy : -H / 2;
    ctx.globalAlpha = alpha / 255;
    ctx.drawImage(boxBitmap(W, H, solid, Math.round(r * 2) / 2, b, border), dx, dy);
    ctx.globalAlpha = 1;
  }

  function font(px, bold) {
    return `${bold ? 'bold ' : ''}${px}px "DejaVu Sans", Verdana, sans-serif`;
  }

  // A line of text in its colour, drawn once into a canvas of its own with
  // room around it; its alpha is applied as it is copied.
  function lineBitmap(line, px, bold, rgb) {
    return kept(lines, `${px}|${bold}|${rgb}|${line}`, LINES_KEPT, () => {
      const pad = Math.ceil(px * 0.25) + 1;
      measure.font = font(px, bold);
      const width = Math.ceil(measure.measureText(line).width);
      const skip = Math.round(px * LINE_EMS);
      const c = document.createElement('canvas');
      c.width = width + 2 * pad;
      c.height = skip + 2 * pad;
      const t = c.getContext('2d');
      t.font = font(px, bold);
      t.fillStyle = colour(((rgb << 8) | 255) >>> 0);
      t.textBaseline = 'middle';
      t.fillText(line, pad, pad + skip / 2);
      return { canvas: c, width, pad };
    });
  }

  // Text being scaled is drawn from the bitmap of its size class, scaled.
  function drawText(w, h, rgba, text, size, bold, halign, valign, upright, scale) {
    if (text === '' || (rgba & 255) === 0) return;
    const px = Math.max(1, Math.round(size * view.scale));
    const drawn = scale === 1 ? px : sizeClass(px);
    const k = px / drawn;
    const rows = text.split('\n');
    const skip = Math.round(px * LINE_EMS);
    let top = -h / 2;
    if (valign === 1) top += (h - rows.length * skip) / 2;
    if (valign === 2) top += h - rows.length * skip;
    const x = [-w / 2, 0, w / 2][halign];
    ctx.globalAlpha = (rgba & 255) / 255;
    rows.forEach((line, i) => {
      if (line === '') return;
      const l = lineBitmap(line, drawn, bold, rgba >>> 8);
      let left = x - [0, l.width / 2, l.width][halign] * k - l.pad * k;
      let y = top + i * skip - l.pad * k;
      if (k !== 1) {
        ctx.drawImage(l.canvas, left, y, l.canvas.width * k, l.canvas.height * k);
        return;
      }
      // Whole pixels keep upright glyphs sharp.
      if (upright) {
        left = Math.round(left + cx) - cx;
        y = Math.round(y + cy) - cy;
      }
      ctx.drawImage(l.canvas, left, y);
    });
    ctx.globalAlpha = 1;
  }

  function fail(p, name, why) {
    console.warn(`Picture: cannot draw ${name}.svg: ${why}`);
    p.failed = true;
    forgetLayer();
    onPicture();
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
          forgetLayer();
          onPicture();
        };
        image.onerror = () => fail(p, name, 'not an image');
        image.src = URL.createObjectURL(new Blob([sized], { type: 'image/svg+xml' }));
      })
      .catch((e) => fail(p, name, e.message));
    return p;
  }

  // The tint multiplies the picture's colours, as the desktop's colour mod
  // does; its alpha is applied when the result is drawn.
  // A picture being scaled is tinted at its size class and scaled.
  function tintedPicture(name, image, w, h, rgba, scale) {
    const rgb = rgba >>> 8;
    if (rgb === 0xffffff) return image;
    const side = Math.max(w, h, 1);
    const k = scale === 1 ? 1 : sizeClass(Math.ceil(side)) / side;
    const W = Math.min(4096, Math.max(1, Math.round(w * k)));
    const H = Math.min(4096, Math.max(1, Math.round(h * k)));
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

  // A picture that cannot be had is drawn as a plain tile of its tint.
  function drawPicture(w, h, rgba, name, scale) {
    if ((rgba & 255) === 0) return;
    const p = picture(name);
    if (p.failed) {
      drawBox(w, h, rgba, (Math.min(w, h) * 0.15) / view.scale, 0, 0, false, 1);
    } else if (p.image) {
      ctx.globalAlpha = (rgba & 255) / 255;
      ctx.drawImage(tintedPicture(name, p.image, w, h, rgba, scale), -w / 2, -h / 2, w, h);
      ctx.globalAlpha = 1;
    }
  }

  // The centre of the item being drawn, in device pixels.
  let cx = 0;
  let cy = 0;

  function drawItem(u32, f32, at, text) {
    const kind = u32[at];
    const s = view.scale;
    const w = f32[at + 3] * s;
    const h = f32[at + 4] * s;
    if (!(w > 0 && h > 0)) return;
    const rotation = f32[at + 5];
    const rgba = u32[at + 6];
    const scale = f32[at + 12];
    cx = view.x + f32[at + 1] * s + w / 2;
    cy = view.y + f32[at + 2] * s + h / 2;
    if (rotation === 0) {
      ctx.setTransform(1, 0, 0, 1, cx, cy);
    } else {
      const a = (rotation * Math.PI) / 180;
      const cos = Math.cos(a);
      const sin = Math.sin(a);
      ctx.setTransform(cos, sin, -sin, cos, cx, cy);
    }
    if (kind === 0) {
      drawBox(w, h, rgba, f32[at + 7], f32[at + 8], u32[at + 9], rotation === 0, scale);
    } else if (kind === 1) {
      drawText(w, h, rgba, text(u32[at + 7]), f32[at + 8], u32[at + 9] !== 0, u32[at + 10],
        u32[at + 11], rotation === 0, scale);
    } else {
      drawPicture(w, h, rgba, text(u32[at + 7]), scale);
    }
  }

  // An opaque upright box over the whole design space: nothing under it shows.
  function covers(u32, f32) {
    if (!(u32[0] === 0 && (u32[6] & 255) === 255 && f32[5] === 0 && f32[7] < 0.5)) return false;
    const x = view.x + f32[1] * view.scale;
    const y = view.y + f32[2] * view.scale;
    return x <= 0 && y <= 0 && x + f32[3] * view.scale >= canvas.width &&
      y + f32[4] * view.scale >= canvas.height;
  }

  // By item: its words the frame before, how many frames it has been at
  // rest (the same words, matched across frames by the runs of items that
  // lead and end both lists), whether it is in the layer, and the box its
  // pixels may land in (x0, y0, x1, y1 in canvas pixels, never less than they
  // cover). The next frame's rests and holds are made in the spare arrays.
  let before = new Uint32Array(0);
  let beforeCount = 0;
  let rest = new Uint8Array(0);
  let held = new Uint8Array(0);
  let nextRest = new Uint8Array(0);
  let nextHeld = new Uint8Array(0);
  let extents = new Float32Array(0);
  let heldCount = 0;
  let layerBlank = true;

  function grow(count) {
    if (held.length >= count) return;
    const n = Math.max(count, held.length * 2, 64);
    const b = new Uint32Array(n * WORDS);
    b.set(before);
    before = b;
    const keep = (a) => {
      const m = new Uint8Array(n);
      m.set(a);
      return m;
    };
    rest = keep(rest);
    held = keep(held);
    nextRest = new Uint8Array(n);
    nextHeld = new Uint8Array(n);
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
    heldCount = 0;
    layerBlank = true;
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
    let x0 = view.x + f32[at + 1] * s;
    let y0 = view.y + f32[at + 2] * s;
    let x1 = x0 + f32[at + 3] * s;
    let y1 = y0 + f32[at + 4] * s;
    const turned = f32[at + 5] % 360 !== 0;
    if (u32[at] === 1) {
      const t = text(u32[at + 7]);
      let rows = 1;
      for (let k = t.indexOf('\n'); k >= 0; k = t.indexOf('\n', k + 1)) rows += 1;
      const reach = rows * 2 * f32[at + 8] * s;
      x0 = 0;
      x1 = canvas.width;
      if (turned) {
        y0 = 0;
        y1 = canvas.height;
      } else {
        y0 -= reach;
        y1 += reach;
      }
    } else if (turned) {
      const half = Math.hypot(x1 - x0, y1 - y0) / 2;
      const mx = (x0 + x1) / 2;
      const my = (y0 + y1) / 2;
      x0 = mx - half;
      x1 = mx + half;
      y0 = my - half;
      y1 = my + half;
    }
    const e = i * 4;
    extents[e] = x0 - 2;
    extents[e + 1] = y0 - 2;
    extents[e + 2] = x1 + 2;
    extents[e + 3] = y1 + 2;
  }

  function overlap(i, j) {
    const a = i * 4;
    const b = j * 4;
    return extents[a] < extents[b + 2] && extents[b] < extents[a + 2] &&
      extents[a + 1] < extents[b + 3] && extents[b + 1] < extents[a + 3];
  }

  // Whether an item outside the layer, drawn before item j, may touch it.
  function underMoving(j) {
    for (let i = 0; i < j; i += 1) if (held[i] === 0 && overlap(i, j)) return true;
    return false;
  }

  // Marks what is at rest, lets go of the layer when an item in it changed
  // or a moving one came over it, and draws the items that join it.
  function updateLayer(count, u32, f32, text) {
    grow(count);
    if (layer.width !== canvas.width || layer.height !== canvas.height) {
      layer.width = canvas.width;
      layer.height = canvas.height;
      dropLayer();
    }
    // An item that comes, goes or changes leaves those before and after it
    // where they were: only an item of the layer that went takes it down.
    let lead = 0;
    while (lead < count && lead < beforeCount && same(u32, lead, lead)) lead += 1;
    let tail = 0;
    while (tail < count - lead && tail < beforeCount - lead &&
      same(u32, count - 1 - tail, beforeCount - 1 - tail)) tail += 1;
    for (let j = lead; j < beforeCount - tail; j += 1) if (held[j] !== 0) dropLayer();
    for (let i = 0; i < count; i += 1) {
      const j = i < lead ? i : i >= count - tail ? i - count + beforeCount : -1;
      nextRest[i] = j < 0 ? 0 : Math.min(255, rest[j] + 1);
      nextHeld[i] = j < 0 ? 0 : held[j];
      extent(u32, f32, i, text);
    }
    [rest, nextRest] = [nextRest, rest];
    [held, nextHeld] = [nextHeld, held];
    before.set(u32.subarray(0, count * WORDS));
    beforeCount = count;
    for (let i = 0; i < count && heldCount > 0; i += 1) {
      if (held[i] !== 0 && underMoving(i)) dropLayer();
    }
    // In draw order, so each joins over those before it.
    ctx = layerCtx;
    for (let i = 0; i < count; i += 1) {
      if (held[i] !== 0 || rest[i] < JOIN_AFTER || underMoving(i)) continue;
      if (layerBlank) {
        layerBlank = false;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.fillStyle = BACKDROP;
        ctx.fillRect(0, 0, layer.width, layer.height);
      }
      held[i] = 1;
      heldCount += 1;
      drawItem(u32, f32, i * WORDS, text);
    }
    ctx = screen;
  }

  // `count` records of WORDS words, read through `u32` and `f32` views of
  // the same memory; `text(id)` gives a string id's text.
  function draw(count, u32, f32, text) {
    updateLayer(count, u32, f32, text);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (heldCount > 0) {
      ctx.drawImage(layer, 0, 0);
    } else if (count === 0 || !covers(u32, f32)) {
      // The backdrop only where nothing opaque covers the whole canvas.
      ctx.fillStyle = BACKDROP;
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    for (let i = 0; i < count; i += 1) if (held[i] === 0) drawItem(u32, f32, i * WORDS, text);
  }

  function message(text) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#ccc';
    ctx.font = `${Math.round(16 * (window.devicePixelRatio || 1))}px sans-serif`;
    ctx.fillText(text, 16, canvas.height / 2);
  }

  return { fit, setView, draw, forgetLayer, message, toDesign, toClient };
};
