// The painter's bitmaps and paths are kept in these: at most `max` things,
// each kept under six numbers and a string, so a hit makes no key. `get`
// finds one; `set` keeps a value under what `get` was last asked. Past
// `max`, the one used longest ago goes.
'use strict';

window.BlockriseKeptCache = (max) => {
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
};
