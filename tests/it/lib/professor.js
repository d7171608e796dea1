'use strict';
// Runs the real console in a sandbox on loopback ports and talks to its panel over plain HTTP,
// showing the panel key the console keeps in its data directory, as scripts do.
const http = require('node:http');
const { spawnFreshCopy } = require('./fresh-copy');
const { Sandbox } = require('./sandbox');
const { fingerprint, loadCertificate } = require('./certs');
const { freePort, acceptsTcp } = require('./ports');
const { waitUntil, withTimeout } = require('./wait');

const READY_TIMEOUT_MS = 15000;
const STOP_GRACE_MS = 3000;
const READY_LINE = 'Painel em http://';
const KEY_FILE = 'painel.chave';
const KEY_HEADER = 'X-Painel-Chave';

// Starts the console. `umask` (e.g. '000') runs it under that file-creation mask, so modes the
// console promises must come from the console itself and not from the environment.
// A sandbox may name the `launcher` that runs its binary (Wine, for professor.exe).
function spawnConsole(sandbox, args, { env = {}, umask } = {}) {
  const childEnv = { ...process.env, HOME: sandbox.root, PATH: sandbox.opener.pathEnv(), ...sandbox.env, ...env };
  const [program, ...programArgs] = [...(sandbox.launcher ?? []), sandbox.bin, ...args];
  const [command, argv] = umask === undefined
    ? [program, programArgs]
    : ['/bin/sh', ['-c', 'umask "$1" && shift && exec "$@"', 'sh', umask, program, ...programArgs]];
  const child = spawnFreshCopy(command, argv, { cwd: sandbox.root, env: childEnv, stdio: ['pipe', 'pipe', 'pipe'] });
  const run = { child, stdout: '', stderr: '', exit: null };
  child.stdout.setEncoding('utf8').on('data', (chunk) => { run.stdout += chunk; });
  child.stderr.setEncoding('utf8').on('data', (chunk) => { run.stderr += chunk; });
  child.stdin.on('error', () => {}); // the console may exit before reading its input
  run.exited = new Promise((resolve) => {
    child.once('error', (err) => { run.exit = { code: null, signal: null, error: err }; resolve(run.exit); });
    child.once('close', (code, signal) => { run.exit = { code, signal }; resolve(run.exit); });
  });
  return run;
}

async function listenArgs({ agentPort, panelPort } = {}) {
  const ports = { agentPort: agentPort ?? await freePort(), panelPort: panelPort ?? await freePort() };
  const args = ['-agentes', `127.0.0.1:${ports.agentPort}`, '-painel', `127.0.0.1:${ports.panelPort}`];
  return { ports, args };
}

// Runs the console to its exit: for the one-shot modes and for starts that must end at once.
async function runOnce({ sandbox, args = [], env, umask, stdin, agentPort, panelPort, listen = true, timeoutMs = 15000 }) {
  const { ports, args: portArgs } = listen ? await listenArgs({ agentPort, panelPort }) : { ports: {}, args: [] };
  const run = spawnConsole(sandbox, [...portArgs, ...args], { env, umask });
  run.child.stdin.end(stdin);
  try {
    await withTimeout(run.exited, timeoutMs, 'the console to exit');
  } catch (err) {
    run.child.kill('SIGKILL');
    throw new Error(`${err.message}\nstderr:\n${run.stderr}`);
  }
  return { ...run.exit, stdout: run.stdout, stderr: run.stderr, ...ports };
}

class Professor {
  constructor(sandbox, run, ports) {
    this.sandbox = sandbox;
    this.run = run;
    this.agentPort = ports.agentPort;
    this.panelPort = ports.panelPort;
    this.token = null;
    this.panelKey = null;
  }

  // Creates a fresh sandbox (seeded with `seed`) and starts a console in it.
  static async launch({ seed, prefix, ...options } = {}) {
    const sandbox = await Sandbox.create({ seed, prefix });
    try {
      return await Professor.start({ sandbox, ...options });
    } catch (err) {
      await sandbox.cleanup();
      throw err;
    }
  }

  // Starts a console in an existing sandbox (a restart keeps its files) and waits until it serves.
  static async start({ sandbox, args = [], env, umask, agentPort, panelPort, readyTimeoutMs }) {
    const { ports, args: portArgs } = await listenArgs({ agentPort, panelPort });
    const professor = new Professor(sandbox, spawnConsole(sandbox, [...portArgs, ...args], { env, umask }), ports);
    try {
      await professor.waitReady(readyTimeoutMs);
      professor.token = (await sandbox.read('token.txt') ?? '').trim();
      professor.panelKey = (await sandbox.read(KEY_FILE) ?? '').trim();
    } catch (err) {
      await professor.stop();
      throw new Error(`${err.message}\nstderr:\n${professor.stderr}`);
    }
    return professor;
  }

  async waitReady(timeoutMs = READY_TIMEOUT_MS) {
    await waitUntil(async () => {
      if (this.run.exit) throw new Error(`console exited early: ${JSON.stringify(this.run.exit)}`);
      return this.run.stderr.includes(READY_LINE) && acceptsTcp(this.agentPort);
    }, { timeoutMs, intervalMs: 100, what: 'the console to serve' });
  }

  get panelAddr() {
    return `127.0.0.1:${this.panelPort}`;
  }

  // The address the console opens in the browser: the browser gets the key from it.
  get panelUrl() {
    return `http://${this.panelAddr}/?k=${this.panelKey}`;
  }

  // The one-time address the console opens in the browser (never the key): "/?c=<code>".
  get openUrlPattern() {
    return new RegExp(`^http://${this.panelAddr.replace(/\./g, '\\.')}/\\?c=[0-9a-f]{32}$`);
  }

  // The header that shows the key; `headers` given by a test win.
  keyed(headers = {}) {
    return { [KEY_HEADER]: this.panelKey, ...headers };
  }

  // What an agent needs to reach and trust this console, as agentCfgText takes it.
  async pairing() {
    const pin = fingerprint(loadCertificate(await this.sandbox.read('cert.pem')));
    return { server: `127.0.0.1:${this.agentPort}`, token: this.token, fingerprint: pin };
  }

  get stdout() {
    return this.run.stdout;
  }

  get stderr() {
    return this.run.stderr;
  }

  get exit() {
    return this.run.exit;
  }

  // One request to the panel, with the key unless `withKey` is false; `headers` may override Host
  // and the key. Resolves {status, headers, body}.
  http(method, urlPath, { body, headers = {}, withKey = true, timeoutMs = 5000 } = {}) {
    const payload = body === undefined || typeof body === 'string' || Buffer.isBuffer(body) ? body : JSON.stringify(body);
    const lengthHeader = payload === undefined ? {} : { 'Content-Length': Buffer.byteLength(payload) };
    return new Promise((resolve, reject) => {
      const req = http.request({
        host: '127.0.0.1', port: this.panelPort, method, path: urlPath, agent: false,
        headers: { ...lengthHeader, ...(withKey ? this.keyed(headers) : headers) },
      }, (res) => {
        const chunks = [];
        res.on('data', (chunk) => chunks.push(chunk));
        res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks).toString('utf8') }));
        res.on('error', reject);
      });
      req.setTimeout(timeoutMs, () => req.destroy(new Error(`${method} ${urlPath}: no answer within ${timeoutMs} ms`)));
      req.on('error', reject);
      req.end(payload);
    });
  }

  async log() {
    return (await this.sandbox.read('professor.log')) ?? '';
  }

  async logLines() {
    return (await this.log()).split('\n');
  }

  // Resolves with the first match of `regex` in the log file.
  async waitForLog(regex, timeoutMs = 5000) {
    return waitUntil(async () => (await this.log()).match(regex), { timeoutMs, intervalMs: 100, what: `log ${regex}` });
  }

  // The console has no orderly shutdown: a signal ends it.
  async stop() {
    if (this.run.exit) return this.run.exit;
    this.run.child.kill('SIGTERM');
    try {
      return await withTimeout(this.run.exited, STOP_GRACE_MS, 'the console to stop');
    } catch {
      this.run.child.kill('SIGKILL');
      return withTimeout(this.run.exited, STOP_GRACE_MS, 'the killed console to exit');
    }
  }

  async dispose() {
    await this.stop();
    await this.sandbox.cleanup();
  }
}

// Runs `body` with a launched console and always disposes of it.
async function withProfessor(options, body) {
  const professor = await Professor.launch(options);
  try {
    return await body(professor);
  } finally {
    await professor.dispose();
  }
}

module.exports = { Professor, runOnce, withProfessor };
