'use strict';
// A stand-in for the desktop's URL opener: the console runs `xdg-open <url>` found on PATH, so a
// recording script placed first on PATH shows what it asked to open and keeps real browsers away.
const fs = require('node:fs/promises');
const path = require('node:path');
const { waitUntil } = require('./wait');

const SCRIPT = (record) => `#!/bin/sh
printf '%s\\n' "$*" >> '${record.replace(/'/g, "'\\''")}'
`;

class FakeOpener {
  constructor(binDir) {
    this.binDir = binDir;
    this.recordFile = path.join(binDir, 'xdg-open.calls');
  }

  static async create(binDir) {
    await fs.mkdir(binDir, { recursive: true });
    const opener = new FakeOpener(binDir);
    await fs.writeFile(path.join(binDir, 'xdg-open'), SCRIPT(opener.recordFile), { mode: 0o755 });
    return opener;
  }

  pathEnv(basePath = process.env.PATH || '') {
    return `${this.binDir}:${basePath}`;
  }

  async calls() {
    try {
      const text = await fs.readFile(this.recordFile, 'utf8');
      return text.split('\n').filter((line) => line !== '');
    } catch (err) {
      if (err.code === 'ENOENT') return [];
      throw err;
    }
  }

  async waitForCall(timeoutMs = 5000) {
    return waitUntil(async () => (await this.calls())[0], { timeoutMs, what: 'the browser opener to be run' });
  }
}

module.exports = { FakeOpener };
