// Draws the game's draw list (records of 32-bit words, see
// src/web/draw_buffer.h) on a canvas with the Canvas 2D API, as the desktop
// renderer does: the design space where the core placed it (setView), the
// screen round it the backdrop, each item turned about its own centre. Boxes,
// turned boxes, pictures and text lines are drawn once into small offscreen
// canvases and copied from there to whole pixels; large boxes from the
// slices of a small one. Items at rest are drawn once into the static layer,
// bands of offscreen canvases copied under each frame (the desktop's
// StaticLayer, src/platform/sdl/static_layer.h). Caches are found without
// making keys, so a frame makes no strings, arrays or closures.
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
  // Frames an item stays the same before it joins the static layer: a score
  // counting up stays out, and the layer, whose every change costs a copy of
  // the band it changes, changes in fewer waves.
  const JOIN_AFTER = 6;

  // Every pixel is painted each frame, so the canvas is opaque; desynchronized,
  // it is shown without the compositor's copy of the whole canvas each frame,
  // which at a phone's pixel ratio costs the main thread more than the drawing.
  const screen = canvas.getContext('2d', { alpha: false, desynchronized: true });
  // What the items are drawn on: the screen, or the static layer while items join it.
  let ctx = screen;
  // The static layer, in bands across the canvas, each a canvas of its own:
  // Chromium copies a canvas whole on its first change after it was drawn
  // from, so an item that joins or goes redraws and copies only its bands.
  // `blank` bands hold nothing yet.
  const BAND_ROWS = 256;
  const MAX_BANDS = 32;
  let bands = [];
  let bandsWidth = 0;
  let bandsHeight = 0;
  // The band being drawn into: its top in canvas pixels.
  let shiftY = 0;
  const view = { scale: 1, x: 0, y: 0, h: DESIGN_H };
  // At most `max` things, each kept under six numbers and a string: a hit
  // makes no key. `get` finds one; `set` keeps a value under what `get` was
  // last asked. Past `max`, the one used longest ago goes.
  function keptCache(max) {
    // Entries by hash, each [a, b, c, d, e, f, s, value, used, hash].
    const buckets = new Map();
    let size = 0;
    let clock = 0;
    // What `get` was last asked, in a typed array so that keeping it makes no number object.
    const asked = new Float64Array(6);
    let askedText = '';
    let askedHash = 0;
    function forgetOldest() {
      let oldest = null;
      let list = null;
      for (const entries of buckets.values()) {
        for (const e of entries) {
          if (oldest === null || e[8] < oldest[8]) {
            oldest = e;
            list = entries;
          }
        }
      }
      list.splice(list.indexOf(oldest), 1);
      if (list.length === 0) buckets.delete(oldest[9]);
      size -= 1;
    }
    return {
      get(a, b, c, d, e, f, s) {
        let h = 0x811c9dc5;
        h = Math.imul(h ^ ((a * 64) | 0), 0x01000193);
        h = Math.imul(h ^ ((b * 64) | 0), 0x01000193);
        h = Math.imul(h ^ ((c * 64) | 0), 0x01000193);
        h = Math.imul(h ^ ((d * 64) | 0), 0x01000193);
        h = Math.imul(h ^ ((e * 64) | 0), 0x01000193);
        h = Math.imul(h ^ ((f * 64) | 0), 0x01000193);
        for (let i = 0; i < s.length; i += 1) h = Math.imul(h ^ s.charCodeAt(i), 0x01000193);
        h &= 0x3fffffff;
        asked[0] = a;
        asked[1] = b;
        asked[2] = c;
        asked[3] = d;
        asked[4] = e;
        asked[5] = f;
        askedText = s;
        askedHash = h;
        const entries = buckets.get(h);
        if (entries === undefined) return undefined;
        for (let i = 0; i < entries.length; i += 1) {
          const x = entries[i];
          if (x[0] === a && x[1] === b && x[2] === c && x[3] === d && x[4] === e && x[5] === f && x[6] === s) {
            clock += 1;
            x[8] = clock;
            return x[7];
          }
        }
        return undefined;
      },
      set(value) {
        if (size >= max) forgetOldest();
        let entries = buckets.get(askedHash);
        if (entries === undefined) {
          entries = [];
          buckets.set(askedHash, entries);
        }
        clock += 1;
        entries.push([...asked, askedText, value, clock, askedHash]);
        size += 1;
      },
    };
  }

  const pictures = new Map();
  const tinted = keptCache(TINTED_KEPT);
  const shapes = keptCache(SHAPES_KEPT);
  const outlines = keptCache(SHAPES_KEPT);
  const rings = keptCache(SHAPES_KEPT);
  const lines = keptCache(LINES_KEPT);
  const turned = keptCache(TURNED_KEPT);
  const large = keptCache(LARGE_KEPT);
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
  function colour(n) {
    const slot = Math.imul(n, 0x9e3779b1) >>> 22;
    if (colours[slot] === null || colourOf[slot] !== n) {
      colourOf[slot] = n;
      colours[slot] = `rgba(${n >>> 24},${(n >>> 16) & 255},${(n >>> 8) & 255},${(n & 255) / 255})`;
    }
    return colours[slot];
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

  // A box's outline, kept while its size holds.
  function outline(w, h, r) {
    let path = outlines.get(w, h, r, 0, 0, 0, '');
    if (path === undefined) {
      path = new Path2D();
      roundedPath(path, -w / 2, -h / 2, w, h, r);
      outlines.set(path);
    }
    return path;
  }

  // A bordered box's fill (null when it has none) and ring.
  function ring(w, h, r, b) {
    let paths = rings.get(w, h, r, b, 0, 0, '');
    if (paths === undefined) {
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

  // The border lies inside the box; the fill only inside the border.
  function paintBox(c, w, h, fill, r, b, border) {
    if (b === 0) {
      c.fillStyle = colour(fill);
      c.fill(outline(w, h, r));
      return;
    }
    const paths = ring(w, h, r, b);
    if ((fill & 255) > 0 && paths.inside !== null) {
      c.fillStyle = colour(fill);
      c.fill(paths.inside);
    }
    c.lineWidth = b;
    c.strokeStyle = colour(border);
    c.stroke(paths.edge);
  }

  // A box at whole device pixels, drawn once into a canvas of its own.
  function boxBitmap(W, H, fill, r, b, border) {
    let c = shapes.get(W, H, r, fill, b, border, '');
    if (c === undefined) {
      c = document.createElement('canvas');
      c.width = W;
      c.height = H;
      const t = c.getContext('2d');
      t.translate(W / 2, H / 2);
      paintBox(t, W, H, fill, r, b, border);
      shapes.set(c);
    }
    return c;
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
    const alpha = bordered ? 255 : fill & 255;
    const solid = bordered ? fill : (fill | 255) >>> 0;
    if (W > BITMAP_SIDE || H > BITMAP_SIDE) {
      if (r === 0 && !bordered && upright) {
        ctx.fillStyle = colour(fill);
        ctx.fillRect(Math.round(centre[0] - W / 2) - centre[0], Math.round(centre[1] - H / 2) - centre[1], W, H);
        return;
      }
      const corner = Math.ceil(Math.max(r, b)) + 1;
      if (upright && scale === 1 && W > 2 * corner && H > 2 * corner) {
        drawSlices(W, H, corner, boxBitmap(2 * corner + 1, 2 * corner + 1, solid, Math.round(r * 2) / 2, b, border),
          alpha);
        return;
      }
      // Too round to slice (a disc): from a bitmap of its own, kept apart.
      if (upright && scale === 1 && W * H <= LARGE_PIXELS) {
        let c = large.get(W, H, Math.round(r * 2) / 2, solid, b, border, '');
        if (c === undefined) {
          c = document.createElement('canvas');
          c.width = W;
          c.height = H;
          const t = c.getContext('2d');
          t.translate(W / 2, H / 2);
          paintBox(t, W, H, solid, Math.round(r * 2) / 2, b, border);
          large.set(c);
        }
        ctx.globalAlpha = alpha / 255;
        ctx.drawImage(c, Math.round(centre[0] - W / 2) - centre[0], Math.round(centre[1] - H / 2) - centre[1]);
        ctx.globalAlpha = 1;
        return;
      }
      paintBox(ctx, w, h, fill, r, b, border);
      return;
    }
    if (W < 1 || H < 1) return;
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
    if (!upright) {
      drawTurned(W, H, solid, Math.round(r * 2) / 2, b, border, alpha);
      return;
    }
    // Upright, the bitmap lands on whole pixels, as sharp as it was drawn.
    const dx = upright ? Math.round(centre[0] - W / 2) - centre[0] : -W / 2;
    const dy = upright ? Math.round(centre[1] - H / 2) - centre[1] : -H / 2;
    ctx.globalAlpha = alpha / 255;
    ctx.drawImage(boxBitmap(W, H, solid, Math.round(r * 2) / 2, b, border), dx, dy);
    ctx.globalAlpha = 1;
  }

  // A turned box, turned once into a bitmap of its own at the fraction of a
  // pixel its centre lies at, and copied to whole pixels: its pixels then do
  // not depend on where the canvas it lands on starts.
  function drawTurned(W, H, fill, r, b, border, alpha) {
    const side = 2 * Math.ceil(Math.hypot(W, H) / 2) + 4;
    const x0 = Math.round(centre[0] - side / 2);
    const y0 = Math.round(centre[1] - side / 2);
    const px = Math.round((centre[0] - x0) * 256);
    const py = Math.round((centre[1] - y0) * 256);
    let c = turned.get(W * 1024 + H, r * 4096 + b, fill, border, centre[2], px * 131072 + py, '');
    if (c === undefined) {
      c = document.createElement('canvas');
      c.width = side;
      c.height = side;
      const t = c.getContext('2d');
      const a = (centre[2] * Math.PI) / 180;
      t.setTransform(Math.cos(a), Math.sin(a), -Math.sin(a), Math.cos(a), px / 256, py / 256);
      t.drawImage(boxBitmap(W, H, fill, r, b, border), -W / 2, -H / 2);
      turned.set(c);
    }
    ctx.setTransform(1, 0, 0, 1, 0, -shiftY);
    ctx.globalAlpha = alpha / 255;
    ctx.drawImage(c, x0, y0);
    ctx.globalAlpha = 1;
  }

  // A large upright box on whole pixels, from the bitmap of a small one of
  // its corners and border: corners as drawn, edges and middle stretched
  // from its middle row and column. Its pixels then do not depend on where
  // the canvas it lands on starts, as a path's arcs would.
  function drawSlices(W, H, c, bitmap, alpha) {
    const x = Math.round(centre[0] - W / 2) - centre[0];
    const y = Math.round(centre[1] - H / 2) - centre[1];
    const far = c + 1;
    const across = W - 2 * c;
    const down = H - 2 * c;
    ctx.globalAlpha = alpha / 255;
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
  function lineBitmap(line, px, bold, rgb) {
    let l = lines.get(px, bold ? 1 : 0, rgb, 0, 0, 0, line);
    if (l !== undefined) return l;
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
    l = { canvas: c, width, pad };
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
  function drawText(w, h, rgba, text, size, bold, halign, valign, upright, scale) {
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
    ctx.globalAlpha = (rgba & 255) / 255;
    for (let i = 0; i < texts.length; i += 1) {
      if (texts[i] === '') continue;
      const l = lineBitmap(texts[i], drawn, bold, rgba >>> 8);
      let left = x - ((halign * l.width) / 2) * k - l.pad * k;
      let y = top + i * skip - l.pad * k;
      if (k !== 1) {
        ctx.drawImage(l.canvas, left, y, l.canvas.width * k, l.canvas.height * k);
        continue;
      }
      // Whole pixels keep upright glyphs sharp.
      if (upright) {
        left = Math.round(left + centre[0]) - centre[0];
        y = Math.round(y + centre[1]) - centre[1];
      }
      ctx.drawImage(l.canvas, left, y);
    }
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
  // Upright at its size, it is drawn at whole pixels from a bitmap of that size.
  function tintedPicture(name, image, w, h, rgba, scale, whole) {
    const rgb = rgba >>> 8;
    if (rgb === 0xffffff && !whole) return image;
    const side = Math.max(w, h, 1);
    const k = scale === 1 ? 1 : sizeClass(Math.ceil(side)) / side;
    const W = Math.min(4096, Math.max(1, Math.round(w * k)));
    const H = Math.min(4096, Math.max(1, Math.round(h * k)));
    let c = tinted.get(W, H, rgb, 0, 0, 0, name);
    if (c !== undefined) return c;
    c = document.createElement('canvas');
    c.width = W;
    c.height = H;
    const t = c.getContext('2d');
    t.drawImage(image, 0, 0, W, H);
    if (rgb !== 0xffffff) {
      t.globalCompositeOperation = 'multiply';
    t.fillStyle = colour(rgba | 255);
    t.fillRect(0, 0, W, H);
      t.globalCompositeOperation = 'destination-in';
      t.drawImage(image, 0, 0, W, H);
    }
    tinted.set(c);
    return c;
  }

  // A picture that cannot be had is drawn as a plain tile of its tint.
  function drawPicture(w, h, rgba, name, upright, scale) {
    if ((rgba & 255) === 0) return;
    const p = picture(name);
    if (p.failed) {
      drawBox(w, h, rgba, (Math.min(w, h) * 0.15) / view.scale, 0, 0, upright, scale);
    } else if (p.image) {
      const whole = upright && scale === 1;
      const bitmap = tintedPicture(name, p.image, w, h, rgba, scale, whole);
      ctx.globalAlpha = (rgba & 255) / 255;
      if (whole) {
        ctx.drawImage(bitmap, Math.round(centre[0] - bitmap.width / 2) - centre[0],
          Math.round(centre[1] - bitmap.height / 2) - centre[1]);
      } else {
        ctx.drawImage(bitmap, -w / 2, -h / 2, w, h);
      }
      ctx.globalAlpha = 1;
    }
  }

  // The centre of the item being drawn, in device pixels, and its turn in
  // degrees (in an array, so that setting them makes no number object).
  const centre = new Float64Array(3);

  function drawItem(u32, f32, at, text) {
    const kind = u32[at];
    const s = view.scale;
    const w = f32[at + 3] * s;
    const h = f32[at + 4] * s;
    if (!(w > 0 && h > 0)) return;
    const rotation = f32[at + 5];
    const rgba = u32[at + 6];
    const scale = f32[at + 12];
    // On a grid of 1/256 pixel, so that the whole-pixel offsets of bitmaps
    // from the centre sum to whole pixels in the canvas's float arithmetic
    // too, whichever band they are drawn into.
    centre[0] = Math.round((view.x + f32[at + 1] * s + w / 2) * 256) / 256;
    centre[1] = Math.round((view.y + f32[at + 2] * s + h / 2) * 256) / 256;
    centre[2] = rotation;
    if (rotation === 0) {
      ctx.setTransform(1, 0, 0, 1, centre[0], centre[1] - shiftY);
    } else {
      const a = (rotation * Math.PI) / 180;
      const cos = Math.cos(a);
      const sin = Math.sin(a);
      ctx.setTransform(cos, sin, -sin, cos, centre[0], centre[1] - shiftY);
    }
    if (kind === 0) {
      drawBox(w, h, rgba, f32[at + 7], f32[at + 8], u32[at + 9], rotation === 0, scale);
    } else if (kind === 1) {
      drawText(w, h, rgba, text(u32[at + 7]), f32[at + 8], u32[at + 9] !== 0, u32[at + 10],
        u32[at + 11], rotation === 0, scale);
    } else {
      drawPicture(w, h, rgba, text(u32[at + 7]), rotation === 0, scale);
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
    nextBandsOf[i] = bandMask(i);
  }

  function overlap(i, j) {
    const a = i * 4;
    const b = j * 4;
    return extents[a] < extents[b + 2] && extents[b] < extents[a + 2] &&
      extents[a + 1] < extents[b + 3] && extents[b + 1] < extents[a + 3];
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
      if (held[i] === bandsOf[i] || rest[i] < JOIN_AFTER || !joinable(u32, f32, i * WORDS)) continue;
      const joins = bandsOf[i] & ~held[i] & ~underMoving(i);
      if (joins === 0) continue;
      held[i] |= joins;
      for (let k = 0; k < bands.length; k += 1) {
        if ((joins & (1 << k)) === 0) continue;
        const band = bands[k];
        ctx = band.ctx;
        if (band.blank) {
          band.blank = false;
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.fillStyle = BACKDROP;
          ctx.fillRect(0, 0, band.canvas.width, band.canvas.height);
        }
        shiftY = band.top;
        drawItem(u32, f32, i * WORDS, text);
      }
    }
    shiftY = 0;
    ctx = screen;
  }

  // `count` records of WORDS words, read through `u32` and `f32` views of
  // the same memory; `text(id)` gives a string id's text.
  function draw(count, u32, f32, text) {
    updateLayer(count, u32, f32, text);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    let used = false;
    for (let k = 0; k < bands.length; k += 1) used = used || !bands[k].blank;
    if (used) {
      ctx.fillStyle = BACKDROP;
      for (let k = 0; k < bands.length; k += 1) {
        const band = bands[k];
        if (band.blank) ctx.fillRect(0, band.top, band.canvas.width, band.canvas.height);
        else ctx.drawImage(band.canvas, 0, band.top);
      }
    } else if (count === 0 || !covers(u32, f32)) {
      // The backdrop only where nothing opaque covers the whole canvas.
      ctx.fillStyle = BACKDROP;
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    for (let i = 0; i < count; i += 1) {
      if (held[i] === 0) drawItem(u32, f32, i * WORDS, text);
      else if (held[i] !== bandsOf[i]) drawClipped(u32, f32, i, text);
    }
  }

  // An item held in some of its bands, drawn on the screen in the others:
  // band edges lie on whole rows, so the clip leaves its pixels as they are.
  function drawClipped(u32, f32, i, text) {
    const outside = bandsOf[i] & ~held[i];
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    for (let k = 0; k < bands.length; k += 1) {
      if ((outside & (1 << k)) !== 0) ctx.rect(0, bands[k].top, bands[k].canvas.width, bands[k].canvas.height);
    }
    ctx.clip();
    drawItem(u32, f32, i * WORDS, text);
    ctx.restore();
  }

  function message(text) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#ccc';
    ctx.font = `${Math.round(16 * (window.devicePixelRatio || 1))}px sans-serif`;
    ctx.fillText(text, 16, canvas.height / 2);
  }

  return { fit, setView, draw, forgetLayer, message, toDesign, toClient };
};
