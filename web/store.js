// The game's files in the page's IndexedDB: one object store whose records
// are keyed [file, n]. A whole write replaces a file's records with [file, 0];
// an append adds the next record, so a turn adds its few choices to the log
// and never writes the log again. Everything is read once, before the core
// starts (the core reads its files synchronously from its own copy); each
// change is a transaction begun at once, and IndexedDB carries out a store's
// transactions in the order they were begun, so the log's append lands
// before the save that follows it.
'use strict';

window.BlockriseStore = (() => {
  const DB = 'blockrise';
  const STORE = 'files';
  // Kept free for the save (a kilobyte or so), which is never refused: a file
  // that may grow (the log) is not written into it.
  const RESERVE = 64 * 1024;

  const settled = (r) => new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const committed = (tx) => new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onabort = () => reject(tx.error || new Error('the write was abandoned'));
  });
  const records = (file) => IDBKeyRange.bound([file, 0], [file, Infinity]);
  // What a text may take there: two bytes a character, to err on the safe side.
  const cost = (text) => 2 * text.length;

  function openDb(name) {
    const r = indexedDB.open(name, 1);
    r.onupgradeneeded = () => r.result.createObjectStore(STORE);
    return settled(r);
  }

  // What the page kept in localStorage before it kept its files here moves
  // over once, in one transaction, and leaves localStorage after it landed.
  async function moveFromLocalStorage(db, isGameFile) {
    let moved;
    try {
      moved = Array.from({ length: localStorage.length }, (_, i) => localStorage.key(i))
        .filter(isGameFile)
        .map((name) => [name, localStorage.getItem(name)]);
    } catch (e) {
      console.warn(`Storage: cannot read localStorage (${e.message}); nothing moved`);
      return 0;
    }
    if (moved.length === 0) return 0;
    const tx = db.transaction(STORE, 'readwrite');
    const store = tx.objectStore(STORE);
    for (const [name, text] of moved) {
      store.delete(records(name));
      store.put(text, [name, 0]);
    }
    await committed(tx);
    for (const [name] of moved) localStorage.removeItem(name);
    return moved.length;
  }

  async function readAll(db) {
    const store = db.transaction(STORE, 'readonly').objectStore(STORE);
    // Both come in key order: a file's records follow one another, oldest first.
    const [keys, texts] = await Promise.all([settled(store.getAllKeys()), settled(store.getAll())]);
    const files = new Map();
    const next = new Map();
    keys.forEach(([name, n], i) => {
      files.set(name, (files.get(name) || '') + texts[i]);
      next.set(name, n + 1);
    });
    return { files, next };
  }

  class Store {
    // `growing(name)`: a file that may be refused when the origin is nearly
    // full; `full(what)`: told once a 'log' could not be kept, or a 'save'.
    constructor(db, loaded, growing, full) {
      this.db = db;
      this.files = loaded.files;
      this.next = loaded.next;
      this.growing = growing;
      this.full = full;
      this.headroom = Infinity;
      // Files whose records have a hole: gone until written whole again.
      this.lost = new Set();
      this.moved = 0;
    }

    // The origin's room as the browser counts it, asked after each write.
    async measure() {
      if (!navigator.storage || !navigator.storage.estimate) return;
      try {
        const { quota, usage } = await navigator.storage.estimate();
        if (Number.isFinite(quota) && Number.isFinite(usage)) this.headroom = quota - usage;
      } catch (e) {
        console.warn(`Storage: no estimate of the room left (${e.message})`);
      }
    }

    fits(name, text) {
      return !this.growing(name) || this.headroom - cost(text) >= RESERVE;
    }

    // The file as stored now, once the changes begun before have landed.
    async read(name) {
      const store = this.db.transaction(STORE, 'readonly').objectStore(STORE);
      const texts = await settled(store.getAll(records(name)));
      return texts.length === 0 ? null : texts.join('');
    }

    // The whole file, or its removal when `text` is null.
    write(name, text) {
      if (text !== null && !this.fits(name, text)) return this.refuse(name);
      this.lost.delete(name);
      const tx = this.db.transaction(STORE, 'readwrite');
      const store = tx.objectStore(STORE);
      store.delete(records(name));
      if (text !== null) store.put(text, [name, 0]);
      this.next.set(name, 1);
      this.land(tx, name, text || '');
      return true;
    }

    append(name, text) {
      if (this.lost.has(name)) return true;
      if (!this.fits(name, text)) return this.refuse(name);
      const n = this.next.get(name) || 0;
      this.next.set(name, n + 1);
      const tx = this.db.transaction(STORE, 'readwrite');
      tx.objectStore(STORE).put(text, [name, n]);
      this.land(tx, name, text);
      return true;
    }

    land(tx, name, text) {
      this.headroom -= cost(text);
      committed(tx).then(
        () => this.measure(),
        (e) => {
          console.warn(`Storage: cannot keep ${name}: ${e && e.message}`);
          if (this.growing(name)) this.refuse(name);
          else this.full('save');
        },
      );
    }

    // A file that would have a hole goes, to leave the room to the save; the
    // core keeps it whole in memory all the same.
    refuse(name) {
      if (!this.lost.has(name)) {
        this.lost.add(name);
        const tx = this.db.transaction(STORE, 'readwrite');
        tx.objectStore(STORE).delete(records(name));
        committed(tx).then(() => this.measure(), () => {});
        this.full('log');
      }
      return true;
    }
  }

  // The store with every file loaded, after the move from localStorage;
  // `name` is another database's, for the benchmark.
  async function open({ isGameFile, growing, full, name = DB }) {
    const db = await openDb(name);
    const moved = await moveFromLocalStorage(db, isGameFile);
    const store = new Store(db, await readAll(db), growing, full);
    store.moved = moved;
    await store.measure();
    return store;
  }

  return { open };
})();
