// Draws the game's draw list (see src/web/draw_json.h) on a canvas with the
// Canvas 2D API, as the desktop renderer does: the design space where the
// core placed it (setView), the screen round it the backdrop, each item
// turned about its own centre.
'use strict';

window.BlockrisePainter = (canvas, onPicture) => {
  const DESIGN_W = 576;
  const DESIGN_H = 1024;
  const BACKDROP = '#1b1f3b';
  // DejaVu Sans, the desktop's font: line height and skip in ems.
  const LINE_EMS = 1.164;
  const TINTED_KEPT = 300;

  const ctx = canvas.getContext('2d');
  const view = { scale: 1, x: 0, y: 0, h: DESIGN_H };
  const pictures = new Map();
  const tinted = new Map();

  function colour(n) {
    return `rgba(${n >>> 24},${(n >>> 16) & 255},${(n >>> 8) & 255},${(n & 255) / 255})`;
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
  }

  // The design space's place on the canvas as the core shapes it: device
  // pixels per design unit, the canvas pixels of its (0, 0), and its height.
  function setView(scale, x, y, h) {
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
    const r = radius < 0.5 ? 0 : radius * view.scale;
    const bordered = borderWidth > 0 && (border & 255) > 0;
    if ((fill & 255) === 0 && !bordered) return;
    if (!bordered) {
      roundedRect(-w / 2, -h / 2, w, h, r);
      ctx.fillStyle = colour(fill);
      ctx.fill();
      return;
    }
    const b = Math.max(borderWidth * view.scale, 1);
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
    let top = -h / 2;
    if (valign === 1) top += (h - lines.length * skip) / 2;
    if (valign === 2) top += h - lines.length * skip;
    const x = [-w / 2, 0, w / 2][halign];
    lines.forEach((line, i) => {
      const y = top + i * skip + skip / 2;
      // Whole pixels keep upright glyphs sharp.
      ctx.fillText(line, x, upright ? Math.round(y) : y);
    });
  }

  function fail(p, name, why) {
    console.warn(`Picture: cannot draw ${name}.svg: ${why}`);
    p.failed = true;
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

  // A picture that cannot be had is drawn as a plain tile of its tint.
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
    ctx.setTransform(cos, sin, -sin, cos, view.x + x * s + w / 2, view.y + y * s + h / 2);
    if (kind === 0) drawBox(w, h, rgba, item[7], item[8], item[9]);
    else if (kind === 1)
      drawText(w, h, rgba, item[7], item[8], item[9], item[10], item[11], rotation === 0);
    else drawPicture(w, h, rgba, item[7]);
  }

  function draw(list) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = BACKDROP;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    for (const item of list) drawItem(item);
  }

  function message(text) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#ccc';
    ctx.font = `${Math.round(16 * (window.devicePixelRatio || 1))}px sans-serif`;
    ctx.fillText(text, 16, canvas.height / 2);
  }

  return { fit, setView, draw, message, toDesign, toClient };
};
