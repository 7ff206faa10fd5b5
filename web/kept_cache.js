// The painter's bitmaps and paths are kept in these: at most `max` things,
// each kept under the six numbers of `key` and a string. The caller fills
// `key`, `get(text)` finds one, and `set` keeps a value under what `get` was
// last asked. Past `max`, the one used longest ago goes; `reclaim` hands it
// back instead, for its canvas to be drawn anew, as it does one unused for
// some frames. Keys live in typed arrays and an open-addressed table, so
// finding, keeping and letting go make no number object, array or key.
// `clock[0]` is the painter's frame count; while `clock[1]` is 1 nothing is
// found, kept or handed back (the test hook's drawing from nothing kept).
'use strict';

window.BlockriseKeptCache = (max, clock) => {
  const KEYS = 6;
  const key = new Float64Array(KEYS);
  // By entry: its key, text, value, the frame it was last used, its hash
  // and whether it holds anything; the entries that hold nothing, a stack.
  const keys = new Float64Array(max * KEYS);
  const texts = new Array(max).fill('');
  const values = new Array(max).fill(undefined);
  const used = new Uint32Array(max);
  const hashes = new Int32Array(max);
  const live = new Uint8Array(max);
  const free = new Int32Array(max);
  for (let i = 0; i < max; i += 1) free[i] = max - 1 - i;
  let freeCount = max;
  // Entry + 1 by hash, linearly probed, at most half full; 0 is none.
  let size = 16;
  while (size < 2 * max) size *= 2;
  const mask = size - 1;
  const slots = new Int32Array(size);
  // What `get` was last asked.
  const asked = new Float64Array(KEYS);
  let askedText = '';
  let askedHash = 0;

  function oldest() {
    let found = -1;
    for (let e = 0; e < max; e += 1) if (live[e] === 1 && (found < 0 || used[e] < used[found])) found = e;
    return found;
  }

  // Out of the table, moving back those probed past it, so that no probe
  // meets a hole before its entry.
  function forget(e) {
    let i = hashes[e] & mask;
    while (slots[i] !== e + 1) i = (i + 1) & mask;
    for (let j = (i + 1) & mask; slots[j] !== 0; j = (j + 1) & mask) {
      const home = hashes[slots[j] - 1] & mask;
      if (((j - home) & mask) >= ((j - i) & mask)) {
        slots[i] = slots[j];
        i = j;
      }
    }
    slots[i] = 0;
    live[e] = 0;
    const value = values[e];
    values[e] = undefined;
    texts[e] = '';
    free[freeCount] = e;
    freeCount += 1;
    return value;
  }

  return {
    key,
    get(s) {
      if (clock[1] === 1) return undefined;
      let h = 0x811c9dc5;
      for (let k = 0; k < KEYS; k += 1) h = Math.imul(h ^ ((key[k] * 64) | 0), 0x01000193);
      for (let i = 0; i < s.length; i += 1) h = Math.imul(h ^ s.charCodeAt(i), 0x01000193);
      for (let k = 0; k < KEYS; k += 1) asked[k] = key[k];
      askedText = s;
      askedHash = h;
      for (let i = h & mask; slots[i] !== 0; i = (i + 1) & mask) {
        const e = slots[i] - 1;
        if (hashes[e] !== h || texts[e] !== s) continue;
        const at = e * KEYS;
        let k = 0;
        while (k < KEYS && keys[at + k] === key[k]) k += 1;
        if (k === KEYS) {
          used[e] = clock[0];
          return values[e];
        }
      }
      return undefined;
    },
    // The value used longest ago, no longer kept, when the cache is full or
    // it was last used `age` frames ago or more; otherwise undefined.
    reclaim(age) {
      if (clock[1] === 1) return undefined;
      const e = oldest();
      if (e < 0 || (freeCount > 0 && clock[0] - used[e] < age)) return undefined;
      return forget(e);
    },
    set(value) {
      if (clock[1] === 1) return;
      if (freeCount === 0) forget(oldest());
      freeCount -= 1;
      const e = free[freeCount];
      for (let k = 0; k < KEYS; k += 1) keys[e * KEYS + k] = asked[k];
      texts[e] = askedText;
      values[e] = value;
      used[e] = clock[0];
      hashes[e] = askedHash;
      live[e] = 1;
      let i = askedHash & mask;
      while (slots[i] !== 0) i = (i + 1) & mask;
      slots[i] = e + 1;
    },
  };
};
