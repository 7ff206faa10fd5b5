// The painter's bitmaps and paths are kept in these: at most `max` things,
// each kept under six numbers and a string, so a hit makes no key. `get`
// finds one; `set` keeps a value under what `get` was last asked. Past
// `max`, the one used longest ago goes; `reclaim` hands it back instead, for
// its canvas to be drawn anew, as it does one unused for some frames.
// `clock[0]` is the painter's frame count; while `clock[1]` is 1 nothing is
// found, kept or handed back (the test hook's drawing from nothing kept).
'use strict';

window.BlockriseKeptCache = (max, clock) => {
  // Entries by hash, each [a, b, c, d, e, f, s, value, used, hash, place],
  // and all of them, each at its place, to be searched without an iterator.
  const buckets = new Map();
  const all = [];
  // What `get` was last asked, in a typed array so that keeping it makes no number object.
  const asked = new Float64Array(6);
  let askedText = '';
  let askedHash = 0;
  function oldest() {
    let found = null;
    for (let i = 0; i < all.length; i += 1) if (found === null || all[i][8] < found[8]) found = all[i];
    return found;
  }
  function forget(e) {
    const list = buckets.get(e[9]);
    list.splice(list.indexOf(e), 1);
    if (list.length === 0) buckets.delete(e[9]);
    const last = all.pop();
    if (last !== e) {
      all[e[10]] = last;
      last[10] = e[10];
    }
  }
  return {
    get(a, b, c, d, e, f, s) {
      if (clock[1] === 1) return undefined;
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
          x[8] = clock[0];
          return x[7];
        }
      }
      return undefined;
    },
    // The value used longest ago, no longer kept, when the cache is full or
    // it was last used `age` frames ago or more; otherwise undefined.
    reclaim(age) {
      if (clock[1] === 1) return undefined;
      const e = oldest();
      if (e === null || (all.length < max && clock[0] - e[8] < age)) return undefined;
      forget(e);
      return e[7];
    },
    set(value) {
      if (clock[1] === 1) return;
      if (all.length >= max) forget(oldest());
      let entries = buckets.get(askedHash);
      if (entries === undefined) {
        entries = [];
        buckets.set(askedHash, entries);
      }
      const e = [...asked, askedText, value, clock[0], askedHash, all.length];
      entries.push(e);
      all.push(e);
    },
  };
};
