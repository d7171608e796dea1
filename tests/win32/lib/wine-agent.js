'use strict';
// Runs the real agente.exe under Wine in test mode: its own folder with agente.cfg beside the
// program, the data folder of the Wine prefix emptied first, and every Wine process of the prefix
// ended on dispose (the agent's session helper is a process of its own).
const { spawn, execFile } = require('node:child_process');
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { promisify } = require('node:util');
const { waitUntil } = require('../../it/lib/wait');

const run = promisify(execFile);
const ROOT = path.resolve(__dirname, '../../..');
const BUILD = process.env.TAVELO_WIN_BUILD || path.join(ROOT, 'build-win');
const WINE = process.env.WINE || '/usr/lib/wine/wine64';
const WINESERVER = process.env.WINESERVER || '/usr/lib/wine/wineserver64';
const PREFIX = process.env.WINEPREFIX || path.join(BUILD, 'wineprefix');
const DATA_DIR = path.join(PREFIX, 'drive_c', 'ProgramData', 'Orbela');
// Wine's service manager starts services with ProgramData set to C:\users\Public.
const SERVICE_DATA_DIR = path.join(PREFIX, 'drive_c', 'users', 'Public', 'Orbela');
const TOOL_TIMEOUT_MS = 20000;
const SERVICE = 'Orbela';

function wineEnv() {
  return { ...process.env, WINEPREFIX: PREFIX, WINEDEBUG: '-all', WINEDLLOVERRIDES: 'mscoree,mshtml=', WINEARCH: 'win64' };
}

function agentExe() {
  return path.join(BUILD, 'agente.exe');
}

// Ends every process of the prefix (the agent, its helper, test tools).
async function stopWine() {
  await run(WINESERVER, ['-k'], { env: wineEnv(), timeout: TOOL_TIMEOUT_MS }).catch(() => {});
  await run(WINESERVER, ['-w'], { env: wineEnv(), timeout: TOOL_TIMEOUT_MS }).catch(() => {});
  await killLeftovers();
}

// A Wine system process (seen: svchost) can outlive its server and hold the test runner's output
// open, so the file never ends: a Wine program still running with this prefix is ended. Only
// Wine's own executables qualify: the runner and this script carry the prefix in their
// environment too.
async function killLeftovers() {
  const wineDir = await fs.realpath(path.dirname(WINE)).catch(() => path.dirname(WINE));
  const marker = `\0WINEPREFIX=${PREFIX}\0`;
  for (const pid of await fs.readdir('/proc').catch(() => [])) {
    if (!/^\d+$/.test(pid)) continue;
    const exe = await fs.readlink(`/proc/${pid}/exe`).catch(() => '');
    if (!exe.startsWith(`${wineDir}/`)) continue;
    const environ = await fs.readFile(`/proc/${pid}/environ`, 'latin1').catch(() => '');
    if (`\0${environ}`.includes(marker)) {
      try { process.kill(Number(pid), 'SIGKILL'); } catch { /* already gone */ }
    }
  }
}

// Runs a Windows test tool of the build; resolves its exit code.
async function runTool(name, args) {
  try {
    await run(WINE, [path.join(BUILD, name), ...args], { env: wineEnv(), timeout: TOOL_TIMEOUT_MS });
    return 0;
  } catch (err) {
    if (typeof err.code === 'number') return err.code;
    throw err;
  }
}

// Runs a program of the prefix (sc, say) to its end; resolves {code, stdout}.
async function runWine(args) {
  try {
    const { stdout } = await run(WINE, args, { env: wineEnv(), timeout: TOOL_TIMEOUT_MS });
    return { code: 0, stdout };
  } catch (err) {
    return { code: typeof err.code === 'number' ? err.code : -1, stdout: err.stdout ?? '' };
  }
}

// Starts a program of the Wine prefix (notepad, say) and leaves it running: stopWine ends it.
function startProgram(name) {
  const child = spawn(WINE, [name], { env: wineEnv(), stdio: 'ignore', detached: false });
  child.on('error', () => {});
  return child;
}

class WineAgent {
  constructor(dir, child, dataDir = DATA_DIR) {
    this.dir = dir;
    this.dataDir = dataDir;
    this.child = child;
    this.output = '';
    child.stdout.setEncoding('utf8').on('data', (chunk) => { this.output += chunk; });
    child.stderr.setEncoding('utf8').on('data', (chunk) => { this.output += chunk; });
    this.exited = new Promise((resolve) => child.once('close', resolve));
  }

  // In test mode: started by hand. `alone` false keeps the prefix's running programs (a console
  // under Wine, say) instead of ending them first.
  static async launch(cfgText, { alone = true } = {}) {
    const dir = await WineAgent.install(cfgText, { alone });
    const child = spawn(WINE, [path.join(dir, 'agente.exe')], { cwd: dir, env: wineEnv(), stdio: ['ignore', 'pipe', 'pipe'] });
    return new WineAgent(dir, child);
  }

  // A fresh folder holding agente.exe and its agente.cfg, and an empty data folder.
  static async install(cfgText, { alone = true } = {}) {
    if (alone) await stopWine();
    for (const data of [DATA_DIR, SERVICE_DATA_DIR]) await fs.rm(data, { recursive: true, force: true });
    const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'tavelo-wine-agent-'));
    await fs.copyFile(agentExe(), path.join(dir, 'agente.exe'));
    await fs.writeFile(path.join(dir, 'agente.cfg'), cfgText);
    return dir;
  }

  // As the service "Orbela" of Wine's service manager; `dispose` removes it.
  static async launchService(cfgText) {
    const dir = await WineAgent.install(cfgText);
    const exe = `Z:${path.join(dir, 'agente.exe').replaceAll('/', '\\')}`;
    const created = await runWine(['sc', 'create', SERVICE, 'binpath=', exe]);
    if (created.code !== 0) throw new Error(`sc create failed (${created.code}): ${created.stdout}`);
    const starter = spawn(WINE, ['sc', 'start', SERVICE], { env: wineEnv(), stdio: ['ignore', 'pipe', 'pipe'] });
    const agent = new WineAgent(dir, starter, SERVICE_DATA_DIR);
    agent.service = true;
    return agent;
  }

  // The service's state as "sc query" reports it (RUNNING, STOPPED, ...).
  async serviceState() {
    const { stdout } = await runWine(['sc', 'query', SERVICE]);
    return /STATE\s*:\s*\d+\s+(\w+)/.exec(stdout)?.[1] ?? '';
  }

  async stopService() {
    return runWine(['sc', 'stop', SERVICE]);
  }

  // Runs this agent's program again in another role (-ajuda, say) to its end; resolves its exit code.
  async runRole(args) {
    return (await runWine([path.join(this.dir, 'agente.exe'), ...args])).code;
  }

  async log(name = 'agente.log') {
    return fs.readFile(path.join(this.dataDir, name), 'utf8').catch(() => '');
  }

  async waitForLog(pattern, timeoutMs, name = 'agente.log') {
    return waitUntil(async () => pattern.exec(await this.log(name)), { timeoutMs, intervalMs: 200, what: `${pattern} in ${name}` })
      .catch(async (err) => { throw new Error(`${err.message}\n${name}:\n${await this.log(name)}`); });
  }

  async agentId() {
    const text = await fs.readFile(path.join(this.dataDir, 'agent-id.txt'), 'utf8').catch(() => '');
    return text.trim().length === 32 ? text.trim() : null;
  }

  async dispose() {
    this.child.kill('SIGKILL');
    if (this.service) await runWine(['sc', 'delete', SERVICE]);
    await stopWine();
    await fs.rm(this.dir, { recursive: true, force: true });
  }
}

module.exports = { WineAgent, agentExe, runTool, runWine, startProgram, stopWine, wineEnv, BUILD };
