// Writes dist/sw.js from the worker's template: every other file of dist/
// (the compressed copies aside) with the hash of its content, and a version
// made from their names and content, so that any change of the build is a
// new worker with a cache of its own.
//   node offline.mjs TEMPLATE DIST
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [template, dist] = process.argv.slice(2);
if (!template || !dist) {
  console.error('usage: node offline.mjs TEMPLATE DIST');
  process.exit(2);
}

function files(dir, prefix = '') {
  return fs
    .readdirSync(dir, { withFileTypes: true })
    .flatMap((e) => {
      const name = prefix + e.name;
      if (e.isDirectory()) return files(path.join(dir, e.name), `${name}/`);
      return name === 'sw.js' || /\.(br|gz)$/.test(name) ? [] : [name];
    })
    .sort();
}

const names = files(dist);
const hash = crypto.createHash('sha256');
const hashes = {};
for (const name of names) {
  const bytes = fs.readFileSync(path.join(dist, name));
  hash.update(`${name}\0`);
  hash.update(bytes);
  hashes[name] = crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);
}
const version = hash.digest('hex').slice(0, 16);
const worker = fs
  .readFileSync(template, 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("{ '@FILES@': '' }", JSON.stringify(hashes));
// Rewritten only when changed, so that its compressed copies stay current.
const out = path.join(dist, 'sw.js');
if (!fs.existsSync(out) || fs.readFileSync(out, 'utf8') !== worker) fs.writeFileSync(out, worker);
console.log(`sw.js: ${names.length} files, version ${version}`);
