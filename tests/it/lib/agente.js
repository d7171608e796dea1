'use strict';
// Runs the real notebook agent in test mode on the Linux stand-in. Each agent gets its own tree:
// a copy of the binary with agente.cfg beside it (the agent reads it from its executable's
// folder), its own ProgramData, and a stand-in state folder whose host.json names the computer,
// the account and a free loopback port for the channel to the session helper.
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { copyExecutable, spawnFreshCopy } = require('./fresh-copy');
const { freePort } = require('./ports');
const { signalGroup, groupRunning } = require('./process-group');
const { waitUntil, withTimeout } = require('./wait');

const DEFAULT_BINARY = path.resolve(__dirname, '../../../build/agente/agente');
const STOP_TIMEOUT_MS = 5000;
const SERVICE_LOG = 'agente.log';
const HELPER_LOG = 'logs/sessao.log';

function agenteBinary() {
  return process.env.AGENTE_BIN || DEFAULT_BINARY;
}

// The three pairing values as agente.cfg lines; `extraLines` may add or repeat keys.
function agentCfgText({ server, token, fingerprint, extraLines = [] }) {
  const lines = [];
  if (server !== undefined) lines.push(`server=${server}`);
  if (token !== undefined) lines.push(`token=${token}`);
  if (fingerprint !== undefined) lines.push(`fingerprint=${fingerprint}`);
  return [...lines, ...extraLines].map((line) => `${line}\n`).join('');
}

// The journal's objects. A line still being written (no line feed yet) is left for the next look:
// a read can see part of a write in progress.
function parseJournal(text) {
  const complete = text.slice(0, text.lastIndexOf('\n') + 1);
  return complete.split('\n').filter((line) => line !== '').map((line) => JSON.parse(line));
}

class Agente {
  constructor(root, { computerName, account }) {
    this.root = root;
    this.bin = path.join(root, 'agente');
    this.programData = path.join(root, 'ProgramData');
    this.dataDir = path.join(this.programData, 'Orbela');
    this.standinDir = path.join(this.dataDir, 'standin');
    this.computerName = computerName;
    this.account = account;
    this.child = null;
    this.exit = null;
    this.output = '';
  }

  // Prepares the tree and starts the agent. `cfg` is agente.cfg's text (null: no file), with
  // file mode `cfgMode`; `args` go on the command line; `standin` maps stand-in file names to the
  // texts they hold before the agent starts.
  static async launch({ cfg, cfgMode = 0o600, args = [], computerName = 'SALA1-PC01', account = 'ESCOLA\\ana', standin = {} }) {
    const root = await fs.mkdtemp(path.join(os.tmpdir(), 'tavelo-agente-'));
    const agent = new Agente(root, { computerName, account });
    try {
      await agent.prepare(cfg, cfgMode);
      for (const [name, text] of Object.entries(standin)) await agent.writeStandin(name, text);
      agent.start(args);
      return agent;
    } catch (err) {
      await agent.dispose();
      throw err;
    }
  }

  async prepare(cfg, cfgMode) {
    await fs.mkdir(this.standinDir, { recursive: true });
    await copyExecutable(agenteBinary(), this.bin, `agent binary not found at ${agenteBinary()} (build it or set AGENTE_BIN)`);
    if (cfg !== null && cfg !== undefined) {
      await fs.writeFile(path.join(this.root, 'agente.cfg'), cfg, { mode: cfgMode });
      await fs.chmod(path.join(this.root, 'agente.cfg'), cfgMode);  // exactly, whatever the umask
    }
    const localChannel = `127.0.0.1:${await freePort()}`;
    await this.writeStandin('host.json', JSON.stringify({ computerName: this.computerName, account: this.account, localChannel }));
  }

  // A process group of its own, so that stopping it also ends the session helper it starts.
  start(args) {
    const env = { ...process.env, ProgramData: this.programData };
    delete env.TAVELO_STANDIN;
    this.exit = null;  // a restarted agent is running again
    this.child = spawnFreshCopy(this.bin, args, { cwd: this.root, env, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
    this.child.stdout.setEncoding('utf8').on('data', (chunk) => { this.output += chunk; });
    this.child.stderr.setEncoding('utf8').on('data', (chunk) => { this.output += chunk; });
    this.exited = new Promise((resolve) => {
      this.child.once('error', (error) => { this.exit = { code: null, signal: null, error }; resolve(this.exit); });
      this.child.once('close', (code, signal) => { this.exit = { code, signal }; resolve(this.exit); });
    });
  }

  async writeStandin(name, text) {
    await fs.writeFile(path.join(this.standinDir, name), text);
  }

  // A file of the data directory, or null when it does not exist.
  async readData(name) {
    try {
      return await fs.readFile(path.join(this.dataDir, name), 'utf8');
    } catch (err) {
      if (err.code === 'ENOENT') return null;
      throw err;
    }
  }

  // The service's log, or with HELPER_LOG the session helper's.
  async log(file = SERVICE_LOG) {
    return (await this.readData(file)) ?? '';
  }

  async waitForLog(regex, timeoutMs = 8000, file = SERVICE_LOG) {
    return waitUntil(async () => {
      const match = (await this.log(file)).match(regex);
      if (!match && this.exit) throw new Error(`agent exited (${JSON.stringify(this.exit)}) without logging ${regex}\n${this.output}`);
      return match;
    }, { timeoutMs, intervalMs: 100, what: `agent log ${regex}` });
  }

  async agentId() {
    return (await this.readData('agent-id.txt'))?.trim();
  }

  // The stand-in's side-effect journal, one object per line.
  async journal() {
    return parseJournal((await this.readData('standin/journal.jsonl')) ?? '');
  }

  async waitForJournal(predicate, timeoutMs = 8000) {
    return waitUntil(async () => (await this.journal()).find(predicate), { timeoutMs, intervalMs: 100, what: 'a journal entry' });
  }

  waitForExit(timeoutMs = 10000) {
    return withTimeout(this.exited, timeoutMs, 'the agent to exit');
  }

  // Ends the agent and its helper at once, as pulling the plug would. The group is signalled
  // even after the agent itself has gone, since its helper may outlive it.
  async kill() {
    if (!this.child?.pid) return;
    signalGroup(this.child.pid, 'SIGKILL');
    await this.waitForExit(STOP_TIMEOUT_MS);
    // The helper must be gone too before the tree is removed, or it could still write there.
    await waitUntil(async () => !(await groupRunning(this.child.pid)), { timeoutMs: STOP_TIMEOUT_MS, what: 'the agent\'s processes to end' });
  }

  async dispose() {
    try {
      await this.kill();
    } finally {
      if (!process.env.TAVELO_IT_KEEP) await fs.rm(this.root, { recursive: true, force: true });
    }
  }
}

// Runs `body` with a launched agent and always disposes of it.
async function withAgente(options, body) {
  const agent = await Agente.launch(options);
  try {
    return await body(agent);
  } finally {
    await agent.dispose();
  }
}

module.exports = { Agente, withAgente, agentCfgText, agenteBinary, HELPER_LOG, parseJournal };
