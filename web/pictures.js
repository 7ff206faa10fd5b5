// The game's SVG pictures for the painter, each fetched once and drawn from
// a blob with an intrinsic size, which some browsers need before they draw
// an SVG on a canvas. `onChange` is told when one came or cannot be had.
'use strict';

window.BlockrisePictures = (onChange) => {
  const pictures = new Map();

  function fail(p, name, why) {
    console.warn(`Picture: cannot draw ${name}.svg: ${why}`);
    p.failed = true;
    onChange();
  }

  // The picture of that name, its image null until it came.
  return (name) => {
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
          onChange();
        };
        image.onerror = () => fail(p, name, 'not an image');
        image.src = URL.createObjectURL(new Blob([sized], { type: 'image/svg+xml' }));
      })
      .catch((e) => fail(p, name, e.message));
    return p;
  };
};
