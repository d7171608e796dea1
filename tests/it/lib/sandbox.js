'use strict';
// One temporary tree per console under test: the console keeps its data beside its executable,
// so each sandbox gets its own copy of the binary in `console/`, a fake URL opener in `bin/` and
// room for anything else a test needs (a fake home directory, say).
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { FakeOpener } = require('./fake-opener');
const { copyExecutable } = require('./fresh-copy');

const DEFAULT_BINARY = path.resolve(__dirname, '../../../build/professor/professor');

function professorBinary() {
  return process.env.PROFESSOR_BIN || DEFAULT_BINARY;
}

class Sandbox {
  constructor(root, opener) {
    this.root = root;
    this.dataDir = path.join(root, 'console');
    this.bin = path.join(this.dataDir, 'professor');
    this.opener = opener;
  }

  // `prefix` names the temporary directory; a prefix with a blank gives a path that needs quoting.
  static async create({ prefix = 'tavelo-it-', seed = {} } = {}) {
    const root = await fs.mkdtemp(path.join(os.tmpdir(), prefix));
    const sandbox = new Sandbox(root, await FakeOpener.create(path.join(root, 'bin')));
    await fs.mkdir(sandbox.dataDir);
    await copyExecutable(professorBinary(), sandbox.bin, `console binary not found at ${professorBinary()} (build it or set PROFESSOR_BIN)`);
    await sandbox.seed(seed);
    return sandbox;
  }

  path(...parts) {
    return path.join(this.dataDir, ...parts);
  }

  // Writes files into the data directory: {name: text | Buffer | {content, mode}}.
  async seed(files) {
    for (const [name, entry] of Object.entries(files)) {
      const { content, mode } = typeof entry === 'object' && !Buffer.isBuffer(entry) ? entry : { content: entry };
      await fs.mkdir(path.dirname(this.path(name)), { recursive: true });
      await fs.writeFile(this.path(name), content);
      if (mode !== undefined) await fs.chmod(this.path(name), mode);
    }
  }

  async mkdirOutside(...parts) {
    const dir = path.join(this.root, ...parts);
    await fs.mkdir(dir, { recursive: true });
    return dir;
  }

  // The file's text, or null when it does not exist.
  async read(name, encoding = 'utf8') {
    try {
      return await fs.readFile(this.path(name), encoding);
    } catch (err) {
      if (err.code === 'ENOENT') return null;
      throw err;
    }
  }

  async readJson(name) {
    const text = await this.read(name);
    return text === null ? null : JSON.parse(text);
  }

  // Permission bits, or null when the file does not exist.
  async mode(name) {
    const st = await this.stat(name);
    return st && st.mode & 0o777;
  }

  async stat(name) {
    try {
      return await fs.stat(this.path(name));
    } catch (err) {
      if (err.code === 'ENOENT') return null;
      throw err;
    }
  }

  async remove(name) {
    await fs.rm(this.path(name), { force: true, recursive: true });
  }

  async cleanup() {
    if (process.env.TAVELO_IT_KEEP) return;
    await fs.rm(this.root, { recursive: true, force: true });
  }
}

// Runs `body` with a fresh sandbox and always removes it.
async function withSandbox(options, body) {
  const sandbox = await Sandbox.create(options);
  try {
    return await body(sandbox);
  } finally {
    await sandbox.cleanup();
  }
}

module.exports = { Sandbox, withSandbox, professorBinary };
