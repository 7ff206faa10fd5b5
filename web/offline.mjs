// Writes dist/sw.js from the worker's template: the list of every other
// file of dist/ and a version made from their names and content, so that
// any change of the build is a new worker with a cache of its own.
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
      return name === 'sw.js' ? [] : [name];
    })
    .sort();
}

const names = files(dist);
const hash = crypto.createHash('sha256');
for (const name of names) {
  hash.update(`${name}\0`);
  hash.update(fs.readFileSync(path.join(dist, name)));
}
const version = hash.digest('hex').slice(0, 16);
const worker = fs
  .readFileSync(template, 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("['@FILES@']", JSON.stringify(names));
fs.writeFileSync(path.join(dist, 'sw.js'), worker);
console.log(`sw.js: ${names.length} files, version ${version}`);
