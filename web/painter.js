// Draws the game's draw list (records of 32-bit words, see
// src/web/draw_buffer.h) on a canvas with the Canvas 2D API, as the desktop
// renderer does: the design space where the core placed it (setView), the
// screen round it the backdrop, each item turned about its own centre. Boxes,
// turned boxes, pictures and text lines are drawn once into small offscreen
// canvases and copied from there to whole pixels; large boxes from the
// slices of a small one, all kept in kept_cache.js's caches, found without
// making keys, so a frame makes no strings, arrays or closures. Pictures come
// from pictures.js; items at rest are drawn once into the static layer
// (static_bands.js) and copied under each frame.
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
  const TURNED_KEPT = 64;
  // Large boxes too round to slice are kept as bitmaps up to this size, a few.
  const LARGE_PIXELS = 2e6;
  const LARGE_KEPT = 6;
  // Boxes up to this many device pixels a side are kept as bitmaps.
  const BITMAP_SIDE = 400;
  const WORDS = 13;
  // Frames a kept bitmap goes unused before its canvas is drawn anew for
  // another: on a slow phone making a canvas costs three times drawing into
  // a kept one, and a score counting up needs one a frame.
  const UNUSED_FRAMES = 60;

  // Every pixel is painted each frame, so the canvas is opaque; desynchronized,
  // it is shown without the compositor's copy of the whole canvas each frame,
  // which at a phone's pixel ratio costs the main thread more than the drawing.
  const screen = canvas.getContext('2d', { alpha: false, desynchronized: true });
  // What the items are drawn on: the screen, or a band of the static layer.
  let ctx = screen;
  // The vertical shift from canvas pixels to those of what is drawn on (minus
  // its top row), made as 0 - top: -0 would be a number object on every call.
  let shiftY = 0;
  const view = { scale: 1, x: 0, y: 0, h: DESIGN_H };
  const layer = window.BlockriseStaticBands(canvas, view,
    { words: WORDS, backdrop: BACKDROP, draw: drawOn, joinable });
  const forgetLayer = layer.forget;
  const picture = window.BlockrisePictures(() => {
    forgetLayer();
    onPicture();
  });
  // Frames drawn, by which the caches tell what went unused, and whether
  // the caches are passed by (see kept_cache.js).
  const clock = new Uint32Array(2);
  const tinted = window.BlockriseKeptCache(TINTED_KEPT, clock);
  const shapes = window.BlockriseKeptCache(SHAPES_KEPT, clock);
  const outlines = window.BlockriseKeptCache(SHAPES_KEPT, clock);
  const rings = window.BlockriseKeptCache(SHAPES_KEPT, clock);
  const lines = window.BlockriseKeptCache(LINES_KEPT, clock);
  const turned = window.BlockriseKeptCache(TURNED_KEPT, clock);
  const large = window.BlockriseKeptCache(LARGE_KEPT, clock);
  // A text's rows, split once.
  const rowsOf = new Map();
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

  // Colour strings are kept in a table by hash, so a frame makes none.
  const COLOUR_SLOTS = 1024;
  const colourOf = new Uint32Array(COLOUR_SLOTS);
  const colours = new Array(COLOUR_SLOTS).fill(null);
  function colour(rgb, a) {
    const n = ((rgb << 8) | a) >>> 0;
    const slot = Math.imul(n, 0x9e3779b1) >>> 22;
    if (colours[slot] === null || colourOf[slot] !== n) {
      colourOf[slot] = n;
      colours[slot] = `rgba(${n >>> 24},${(n >>> 16) & 255},${(n >>> 8) & 255},${(n & 255) / 255})`;
    }
    return colours[slot];
  }

  // Alphas as numbers made once: a double passed to the canvas is boxed anew
  // on every call, one read from this array of any values (not of doubles) is not.
  const ALPHAS = new Array(256).fill(null);
  for (let a = 0; a < 256; a += 1) ALPHAS[a] = a / 255;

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

  // The box being drawn or made, in device pixels: [w, h, fill, radius,
  // border width, border colour]. The functions that draw it read it here
  // rather than as arguments, which would be boxed.
  const shape = new Float64Array(6);

  // A shape's outline, kept while its size holds.
  function outline() {
    const k = outlines.key;
    k[0] = shape[0];
    k[1] = shape[1];
    k[2] = shape[3];
    k[3] = 0;
    k[4] = 0;
    k[5] = 0;
    let path = outlines.get('');
    if (path === undefined) {
      const w = shape[0];
      const h = shape[1];
      path = new Path2D();
      roundedPath(path, -w / 2, -h / 2, w, h, shape[3]);
      outlines.set(path);
    }
    return path;
  }

  // A bordered shape's fill (null when it has none) and ring.
  function ring() {
    const k = rings.key;
    k[0] = shape[0];
    k[1] = shape[1];
    k[2] = shape[3];
    k[3] = shape[4];
    k[4] = 0;
    k[5] = 0;
    let paths = rings.get('');
    if (paths === undefined) {
      const w = shape[0];
      const h = shape[1];
      const r = shape[3];
      const b = shape[4];
      let inside = null;
      if (w > 2 * b && h > 2 * b) {
        inside = new Path2D();
        roundedPath(inside, -w / 2 + b, -h / 2 + b, w - 2 * b, h - 2 * b, r - b);
      }
      const edge = new Path2D();
      roundedPath(edge, -w / 2 + b / 2, -h / 2 + b / 2, w - b, h - b, r - b / 2);
      paths = { inside, edge };
      rings.set(paths);
    }
    return paths;
  }

  // The shape about (0, 0) of `c`: the border inside it, the fill only
  // inside the border.
  function paintBox(c) {
    const fill = shape[2];
    const border = shape[5];
    if (shape[4] === 0) {
      c.fillStyle = colour(fill >>> 8, fill & 255);
      c.fill(outline());
      return;
    }
    const paths = ring();
    if ((fill & 255) > 0 && paths.inside !== null) {
      c.fillStyle = colour(fill >>> 8, fill & 255);
      c.fill(paths.inside);
    }
    c.lineWidth = shape[4];
    c.strokeStyle = colour(border >>> 8, border & 255);
    c.stroke(paths.edge);
  }

  // Set even when equal, which clears the canvas and its context's state.
  function sized(c, W, H) {
    c.width = W;
    c.height = H;
    return c;
  }

  // A blank W x H canvas for a new bitmap of `cache`: that of the one it
  // kept unused longest, when it may go, or a new one.
  function canvasFor(cache, W, H) {
    const old = cache.reclaim(UNUSED_FRAMES);
    return sized(old === undefined ? document.createElement('canvas') : old, W, H);
  }

  // The shape at whole device pixels, drawn once into a canvas of its own kept in `cache`.
  function boxBitmap(cache) {
    const k = cache.key;
    k[0] = shape[0];
    k[1] = shape[1];
    k[2] = shape[3];
    k[3] = shape[2];
    k[4] = shape[4];
    k[5] = shape[5];
    let c = cache.get('');
    if (c === undefined) {
      c = canvasFor(cache, shape[0], shape[1]);
      const t = c.getContext('2d');
      t.translate(shape[0] / 2, shape[1] / 2);
      paintBox(t);
      cache.set(c);
    }
    return c;
  }

  // Small boxes come from bitmaps (an unbordered one's alpha applied as it is
  // copied, so fades reuse it; one being scaled drawn from its size class);
  // large ones from their kept outline.
  function drawBox(upright) {
    const w = item[0];
    const h = item[1];
    const fill = item[2];
    const radius = item[3];
    const borderWidth = item[4];
    const border = item[5];
    const scale = item[6];
    const bordered = borderWidth > 0 && (border & 255) > 0;
    if ((fill & 255) === 0 && !bordered) return;
    // The radius and border width in device pixels, and the shape's colours:
    // stored, with no variable that takes one value or another, which the
    // compiler may box. Unbordered, the border's colour is kept out of the
    // bitmaps' keys (a fade may change it every frame) and the fill's alpha
    // is applied as the bitmap is copied.
    shape[3] = 0;
    if (radius >= 0.5) shape[3] = radius * view.scale;
    shape[4] = 0;
    if (bordered) shape[4] = Math.max(borderWidth * view.scale, 1);
    shape[2] = fill;
    shape[5] = 0;
    if (bordered) shape[5] = border;
    else shape[2] = (fill | 255) >>> 0;
    const r = shape[3];
    const b = shape[4];
    const W = Math.round(w);
    const H = Math.round(h);
    const alpha = bordered ? 255 : fill & 255;
    // Upright, the box's top left corner on whole pixels.
    const x = Math.round(centre[0] - W / 2);
    const y = Math.round(centre[1] - H / 2);
    if (W > BITMAP_SIDE || H > BITMAP_SIDE) {
      if (r === 0 && !bordered && upright) {
        ctx.fillStyle = colour(fill >>> 8, fill & 255);
        ctx.fillRect(x, y, W, H);
        return;
      }
      const corner = Math.ceil(Math.max(r, b)) + 1;
      shape[3] = Math.round(r * 2) / 2;
      if (upright && scale === 1 && W > 2 * corner && H > 2 * corner) {
        shape[0] = 2 * corner + 1;
        shape[1] = 2 * corner + 1;
        drawSlices(x, y, W, H, corner, boxBitmap(shapes), alpha);
        return;
      }
      // Too round to slice (a disc): from a bitmap of its own, kept apart.
      if (upright && scale === 1 && W * H <= LARGE_PIXELS) {
        shape[0] = W;
        shape[1] = H;
        const c = boxBitmap(large);
        ctx.globalAlpha = ALPHAS[alpha];
        ctx.drawImage(c, x, y);
        ctx.globalAlpha = 1;
        return;
      }
      if (upright) toCentre();
      shape[0] = w;
      shape[1] = h;
      shape[2] = fill;
      shape[3] = r;
      paintBox(ctx);
      return;
    }
    if (W < 1 || H < 1) return;
    if (scale !== 1) {
      const side = Math.max(w, h);
      const k = sizeClass(Math.ceil(side)) / side;
      shape[0] = Math.max(1, Math.round(w * k));
      shape[1] = Math.max(1, Math.round(h * k));
      shape[3] = Math.round(r * k * 2) / 2;
      shape[4] = Math.round(b * k * 16) / 16;
      const bitmap = boxBitmap(shapes);
      if (upright) toCentre();
      ctx.globalAlpha = ALPHAS[alpha];
      ctx.drawImage(bitmap, -w / 2, -h / 2, w, h);
      ctx.globalAlpha = 1;
      return;
    }
    shape[0] = W;
    shape[1] = H;
    shape[3] = Math.round(r * 2) / 2;
    if (!upright) {
      drawTurned(alpha);
      return;
    }
    // The bitmap lands on whole pixels, as sharp as it was drawn.
    ctx.globalAlpha = ALPHAS[alpha];
    ctx.drawImage(boxBitmap(shapes), x, y);
    ctx.globalAlpha = 1;
  }

  // The shape turned, turned once into a bitmap of its own at the fraction
  // of a pixel its centre lies at, and copied to whole pixels: its pixels
  // then do not depend on where the canvas it lands on starts.
  function drawTurned(alpha) {
    const W = shape[0];
    const H = shape[1];
    // Math.hypot would make an array of its arguments.
    const side = 2 * Math.ceil(Math.sqrt(W * W + H * H) / 2) + 4;
    const x0 = Math.round(centre[0] - side / 2);
    const y0 = Math.round(centre[1] - side / 2);
    const px = Math.round((centre[0] - x0) * 256);
    const py = Math.round((centre[1] - y0) * 256);
    const k = turned.key;
    k[0] = W * 1024 + H;
    k[1] = shape[3] * 4096 + shape[4];
    k[2] = shape[2];
    k[3] = shape[5];
    k[4] = centre[2];
    k[5] = px * 131072 + py;
    let c = turned.get('');
    if (c === undefined) {
      c = canvasFor(turned, side, side);
      const t = c.getContext('2d');
      const a = (centre[2] * Math.PI) / 180;
      t.setTransform(Math.cos(a), Math.sin(a), -Math.sin(a), Math.cos(a), px / 256, py / 256);
      t.drawImage(boxBitmap(shapes), -W / 2, -H / 2);
      turned.set(c);
    }
    ctx.setTransform(1, 0, 0, 1, 0, shiftY);
    ctx.globalAlpha = ALPHAS[alpha];
    ctx.drawImage(c, x0, y0);
    ctx.globalAlpha = 1;
  }

  // A large upright box on whole pixels, from the bitmap of a small one of
  // its corners and border: corners as drawn, edges and middle stretched
  // from its middle row and column. Its pixels then do not depend on where
  // the canvas it lands on starts, as a path's arcs would.
  function drawSlices(x, y, W, H, c, bitmap, alpha) {
    const far = c + 1;
    const across = W - 2 * c;
    const down = H - 2 * c;
    ctx.globalAlpha = ALPHAS[alpha];
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(bitmap, 0, 0, c, c, x, y, c, c);
    ctx.drawImage(bitmap, far, 0, c, c, x + W - c, y, c, c);
    ctx.drawImage(bitmap, 0, far, c, c, x, y + H - c, c, c);
    ctx.drawImage(bitmap, far, far, c, c, x + W - c, y + H - c, c, c);
    ctx.drawImage(bitmap, c, 0, 1, c, x + c, y, across, c);
    ctx.drawImage(bitmap, c, far, 1, c, x + c, y + H - c, across, c);
    ctx.drawImage(bitmap, 0, c, c, 1, x, y + c, c, down);
    ctx.drawImage(bitmap, far, c, c, 1, x + W - c, y + c, c, down);
    ctx.drawImage(bitmap, c, c, 1, 1, x + c, y + c, across, down);
    ctx.imageSmoothingEnabled = true;
    ctx.globalAlpha = 1;
  }

  function font(px, bold) {
    return `${bold ? 'bold ' : ''}${px}px "DejaVu Sans", Verdana, sans-serif`;
  }

  // A line of text in its colour, drawn once into a canvas of its own with
  // room around it; its alpha is applied as it is copied.
  // One kept unused long enough is drawn anew, canvas and all.
  function lineBitmap(line, px, bold, rgb) {
    const key = lines.key;
    key[0] = px;
    key[1] = bold ? 1 : 0;
    key[2] = rgb;
    key[3] = 0;
    key[4] = 0;
    key[5] = 0;
    let l = lines.get(line);
    if (l !== undefined) return l;
    const pad = Math.ceil(px * 0.25) + 1;
    measure.font = font(px, bold);
    const width = Math.ceil(measure.measureText(line).width);
    const skip = Math.round(px * LINE_EMS);
    l = lines.reclaim(UNUSED_FRAMES);
    if (l === undefined) l = { canvas: document.createElement('canvas'), width: 0, pad: 0 };
    l.width = width;
    l.pad = pad;
    const t = sized(l.canvas, width + 2 * pad, skip + 2 * pad).getContext('2d');
    t.font = font(px, bold);
    t.fillStyle = colour(rgb, 255);
    t.textBaseline = 'middle';
    t.fillText(line, pad, pad + skip / 2);
    lines.set(l);
    return l;
  }

  // A text of one row comes back in this one array, the others split once.
  const ONE_ROW = [''];
  function rows(text) {
    if (text.indexOf('\n') < 0) {
      ONE_ROW[0] = text;
      return ONE_ROW;
    }
    let r = rowsOf.get(text);
    if (r === undefined) {
      if (rowsOf.size >= LINES_KEPT) rowsOf.clear();
      r = text.split('\n');
      rowsOf.set(text, r);
    }
    return r;
  }

  // Text being scaled is drawn from the bitmap of its size class, scaled.
  function drawText(text, bold, halign, valign, upright) {
    const w = item[0];
    const h = item[1];
    const rgba = item[2];
    const size = item[3];
    const scale = item[6];
    if (text === '' || (rgba & 255) === 0) return;
    const px = Math.max(1, Math.round(size * view.scale));
    const drawn = scale === 1 ? px : sizeClass(px);
    const k = px / drawn;
    const texts = rows(text);
    const skip = Math.round(px * LINE_EMS);
    let top = -h / 2;
    if (valign === 1) top += (h - texts.length * skip) / 2;
    if (valign === 2) top += h - texts.length * skip;
    // Left, centre or right: 0, 1 or 2 halves of the width along.
    const x = (halign * w) / 2 - w / 2;
    // Whole pixels keep upright glyphs sharp.
    const whole = upright && k === 1;
    if (upright && !whole) toCentre();
    ctx.globalAlpha = ALPHAS[rgba & 255];
    for (let i = 0; i < texts.length; i += 1) {
      if (texts[i] === '') continue;
      const l = lineBitmap(texts[i], drawn, bold, rgba >>> 8);
      const left = x - ((halign * l.width) / 2) * k - l.pad * k;
      const y = top + i * skip - l.pad * k;
      if (whole) ctx.drawImage(l.canvas, Math.round(left + centre[0]), Math.round(y + centre[1]));
      else if (k !== 1) ctx.drawImage(l.canvas, left, y, l.canvas.width * k, l.canvas.height * k);
      else ctx.drawImage(l.canvas, left, y);
    }
    ctx.globalAlpha = 1;
  }

  // The tint multiplies the picture's colours, as the desktop's colour mod
  // does; its alpha is applied when the result is drawn.
  // A picture being scaled is tinted at its size class and scaled.
  // Upright at its size, it is drawn at whole pixels from a bitmap of that size.
  // Its size, tint and scale are the item's.
  function tintedPicture(name, image, whole) {
    const w = item[0];
    const h = item[1];
    const scale = item[6];
    const rgb = item[2] >>> 8;
    if (rgb === 0xffffff && !whole) return image;
    const side = Math.max(w, h, 1);
    const k = scale === 1 ? 1 : sizeClass(Math.ceil(side)) / side;
    const W = Math.min(4096, Math.max(1, Math.round(w * k)));
    const H = Math.min(4096, Math.max(1, Math.round(h * k)));
    const key = tinted.key;
    key[0] = W;
    key[1] = H;
    key[2] = rgb;
    key[3] = 0;
    key[4] = 0;
    key[5] = 0;
    let c = tinted.get(name);
    if (c !== undefined) return c;
    c = canvasFor(tinted, W, H);
    const t = c.getContext('2d');
    t.drawImage(image, 0, 0, W, H);
    if (rgb !== 0xffffff) {
      t.globalCompositeOperation = 'multiply';
      t.fillStyle = colour(rgb, 255);
      t.fillRect(0, 0, W, H);
      t.globalCompositeOperation = 'destination-in';
      t.drawImage(image, 0, 0, W, H);
    }
    tinted.set(c);
    return c;
  }

  // A picture that cannot be had is drawn as a plain tile of its tint.
  function drawPicture(name, upright) {
    const w = item[0];
    const h = item[1];
    const rgba = item[2];
    const scale = item[6];
    if ((rgba & 255) === 0) return;
    const p = picture(name);
    if (p.failed) {
      item[3] = (Math.min(w, h) * 0.15) / view.scale;
      item[4] = 0;
      item[5] = 0;
      drawBox(upright);
    } else if (p.image) {
      const whole = upright && scale === 1;
      const bitmap = tintedPicture(name, p.image, whole);
      ctx.globalAlpha = ALPHAS[rgba & 255];
      if (whole) {
        ctx.drawImage(bitmap, Math.round(centre[0] - bitmap.width / 2), Math.round(centre[1] - bitmap.height / 2));
      } else {
        if (upright) toCentre();
        ctx.drawImage(bitmap, -w / 2, -h / 2, w, h);
      }
      ctx.globalAlpha = 1;
    }
  }

  // The centre of the item being drawn, in device pixels, and its turn in
  // degrees (in an array, so that setting them makes no number object).
  const centre = new Float64Array(3);
  // The item's size in device pixels, its colour, the words its kind reads
  // (a box's radius, border width and colour, a text's size) and its scale,
  // handed to the drawing functions here rather than as arguments, which
  // would be boxed: [w, h, rgba, radius or size, border width, border, scale].
  const item = new Float64Array(7);

  // For an upright item drawn about its centre.
  function toCentre() {
    ctx.translate(centre[0], centre[1]);
  }

  function drawItem(u32, f32, at, text) {
    const kind = u32[at];
    const s = view.scale;
    const w = f32[at + 3] * s;
    const h = f32[at + 4] * s;
    if (!(w > 0 && h > 0)) return;
    const rotation = f32[at + 5];
    item[0] = w;
    item[1] = h;
    item[2] = u32[at + 6];
    item[6] = f32[at + 12];
    // On a grid of 1/256 pixel, so that the whole-pixel offsets of bitmaps
    // from the centre sum to whole pixels in the canvas's float arithmetic
    // too, whichever band they are drawn into.
    centre[0] = Math.round((view.x + f32[at + 1] * s + w / 2) * 256) / 256;
    centre[1] = Math.round((view.y + f32[at + 2] * s + h / 2) * 256) / 256;
    centre[2] = rotation;
    if (rotation === 0) {
      // Upright items are placed in canvas pixels (whole ones as numbers
      // that are not boxed), those drawn about their centre after toCentre.
      ctx.setTransform(1, 0, 0, 1, 0, shiftY);
    } else {
      const a = (rotation * Math.PI) / 180;
      const cos = Math.cos(a);
      const sin = Math.sin(a);
      ctx.setTransform(cos, sin, -sin, cos, centre[0], centre[1] + shiftY);
    }
    if (kind === 0) {
      item[3] = f32[at + 7];
      item[4] = f32[at + 8];
      item[5] = u32[at + 9];
      drawBox(rotation === 0);
    } else if (kind === 1) {
      item[3] = f32[at + 8];
      drawText(text(u32[at + 7]), u32[at + 9] !== 0, u32[at + 10], u32[at + 11], rotation === 0);
    } else {
      drawPicture(text(u32[at + 7]), rotation === 0);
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

  // Whether the item's pixels do not depend on where the canvas it is drawn
  // on starts: at its size, drawn from bitmaps on whole pixels (upright, or
  // a small turned box) or a large plain rectangle, also on whole pixels.
  function joinable(u32, f32, at) {
    if (f32[at + 12] !== 1) return false;
    const W = Math.round(f32[at + 3] * view.scale);
    const H = Math.round(f32[at + 4] * view.scale);
    const small = W <= BITMAP_SIDE && H <= BITMAP_SIDE;
    if (f32[at + 5] !== 0) return u32[at] === 0 && small;
    if (u32[at] !== 0 || small) return true;
    const radius = f32[at + 7];
    const bordered = f32[at + 8] > 0 && (u32[at + 9] & 255) > 0;
    if (radius < 0.5 && !bordered) return true;
    const r = radius < 0.5 ? 0 : radius * view.scale;
    const b = bordered ? Math.max(f32[at + 8] * view.scale, 1) : 0;
    const corner = Math.ceil(Math.max(r, b)) + 1;
    return (W > 2 * corner && H > 2 * corner) || W * H <= LARGE_PIXELS;
  }

  // The item at word `at` on `target`, whose top lies at canvas row `top`.
  function drawOn(target, top, u32, f32, at, text) {
    ctx = target;
    shiftY = 0 - top;
    drawItem(u32, f32, at, text);
    shiftY = 0;
    ctx = screen;
  }

  // `count` records of WORDS words, read through `u32` and `f32` views of
  // the same memory; `text(id)` gives a string id's text.
  function draw(count, u32, f32, text) {
    clock[0] += 1;
    layer.update(count, u32, f32, text);
    screen.setTransform(1, 0, 0, 1, 0, 0);
    if (!layer.copy(screen) && (count === 0 || !covers(u32, f32))) {
      // The backdrop only where nothing opaque covers the whole canvas.
      screen.fillStyle = BACKDROP;
      screen.fillRect(0, 0, canvas.width, canvas.height);
    }
    layer.drawOver(screen, count, u32, f32, text);
  }

  // Bitmaps made anew for every item while on, kept ones left as they are.
  function passCaches(on) {
    clock[1] = on ? 1 : 0;
  }

  function message(text) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#ccc';
    ctx.font = `${Math.round(16 * (window.devicePixelRatio || 1))}px sans-serif`;
    ctx.fillText(text, 16, canvas.height / 2);
  }

  return { fit, setView, draw, forgetLayer, passCaches, message, toDesign, toClient };
};
