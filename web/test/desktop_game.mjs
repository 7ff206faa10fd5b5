// The desktop's headless driver, one command at a time, for comparing
// its answers with the browser build's.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

export class DesktopGame {
  // binary, seed, date 'YYYY-MM-DD', files: { name: text } in the data folder, testAds.
  static open({ binary, seed, date, files = {}, testAds = false }) {
    const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'blockrise-desk-'));
    for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dataDir, name), text);
    return new DesktopGame(binary, dataDir, seed, date, testAds);
  }

  constructor(binary, dir, seed, date, testAds) {
    this.dir = dir;
    this.child = spawn(
      binary,
      ['--headless', '--data-dir', dir, '--seed', String(seed), '--date', date,
        '--ads', testAds ? 'test' : 'none', '--services', 'none', '--game-draws'],
      { stdio: ['pipe', 'pipe', 'ignore'] },
    );
    this.waiting = [];
    this.exited = new Promise((resolve) => this.child.once('exit', resolve));
    readline.createInterface({ input: this.child.stdout }).on('line', (line) => {
      const next = this.waiting.shift();
      if (next) next(JSON.parse(line));
    });
  }

  cmd(line) {
    return new Promise((resolve, reject) => {
      this.waiting.push(resolve);
      this.exited.then(() => reject(new Error(`the driver ended before answering ${line}`)));
      this.child.stdin.write(`${line}\n`);
    });
  }

  saved(name = 'mn6.json') {
    const file = path.join(this.dir, name);
    return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : null;
  }

  async close() {
    this.child.stdin.end();
    await this.exited;
  }

  remove() {
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}
