// Puts the game core, the page's scripts and the home-screen icons into
// dist/ under names made from their content (blockrise.HASH.wasm,
// icons/icon-192.HASH.png and so on), with the core, index.html and the
// manifest rewritten to ask for those names, so that a server may let
// browsers keep them for good. Copies of earlier builds are removed.
//   node content_names.mjs SOURCE CORE ICONS DIST
//     SOURCE: web/ (index.html, manifest.webmanifest and the scripts listed below);
//     CORE: the linker's blockrise.js and blockrise.wasm; ICONS: the PNG icons
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [source, core, icons, dist] = process.argv.slice(2);
if (!source || !core || !icons || !dist) {
  console.error('usage: node content_names.mjs SOURCE CORE ICONS DIST');
  process.exit(2);
}

// The hash in a name, as the server checks it: SHA-256, the first 16 hex digits.
const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);

function named(file, bytes) {
  const ext = path.extname(file);
  return path.join(path.dirname(file), `${path.basename(file, ext)}.${hashOf(bytes)}${ext}`);
}

// `text` with every quoted `from` replaced; a build that lost the last one must fail.
function replaceQuoted(text, from, to, where, times = null) {
  const parts = text.split(`"${from}"`);
  if (parts.length === 1 || (times !== null && parts.length - 1 !== times))
    throw new Error(`${where}: expected "${from}" ${times ?? 'at least'} once, found ${parts.length - 1}`);
  return parts.join(`"${to}"`);
}

// Written only when changed, so that an unchanged file keeps its time and
// its compressed copies stay current.
function put(name, bytes) {
  const file = path.join(dist, name);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (fs.existsSync(file) && fs.readFileSync(file).equals(bytes)) return;
  fs.writeFileSync(file, bytes);
}

const files = new Map();
const wasm = fs.readFileSync(path.join(core, 'blockrise.wasm'));
files.set(named('blockrise.wasm', wasm), wasm);
const js = Buffer.from(
  replaceQuoted(fs.readFileSync(path.join(core, 'blockrise.js'), 'utf8'), 'blockrise.wasm',
    named('blockrise.wasm', wasm), 'blockrise.js', 1),
);

let page = fs.readFileSync(path.join(source, 'index.html'), 'utf8');
const SCRIPTS = ['blockrise.js', 'kept_cache.js', 'pictures.js', 'static_bands.js', 'painter.js', 'store.js',
  'transfer.js', 'daily.js', 'main.js'];
for (const script of SCRIPTS) {
  const bytes = script === 'blockrise.js' ? js : fs.readFileSync(path.join(source, script));
  files.set(named(script, bytes), bytes);
  page = replaceQuoted(page, script, named(script, bytes), 'index.html', 1);
}
let manifest = fs.readFileSync(path.join(source, 'manifest.webmanifest'), 'utf8');
for (const icon of fs.readdirSync(icons).sort()) {
  const bytes = fs.readFileSync(path.join(icons, icon));
  const name = named(`icons/${icon}`, bytes);
  files.set(name, bytes);
  const both = `${page}\0${manifest}`.split(`"icons/${icon}"`).length - 1;
  if (both === 0) throw new Error(`icons/${icon}: neither index.html nor the manifest names it`);
  page = page.split(`"icons/${icon}"`).join(`"${name}"`);
  manifest = manifest.split(`"icons/${icon}"`).join(`"${name}"`);
}
files.set('index.html', Buffer.from(page));
files.set('manifest.webmanifest', Buffer.from(manifest));

// What an earlier build left: the same files under other hashes, or under plain names.
const stems = SCRIPTS.map((script) => path.basename(script, '.js')).join('|');
const earlier = new RegExp(`^(${stems})(\\.[0-9a-f]{16})?\\.(js|wasm)$`);
const leftOver = (name) => (name.startsWith('icons/') || earlier.test(name)) && !files.has(name);
for (const dir of ['', 'icons/']) {
  if (!fs.existsSync(path.join(dist, dir))) continue;
  for (const name of fs.readdirSync(path.join(dist, dir))) {
    if (leftOver(dir + name.replace(/\.(br|gz)$/, ''))) fs.rmSync(path.join(dist, dir, name), { recursive: true });
  }
}
for (const [name, bytes] of files) put(name, bytes);
console.log(`content names: ${[...files.keys()].filter((n) => /\.[0-9a-f]{16}\./.test(n)).length} files named by content`);
