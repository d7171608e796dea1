'use strict';
// Runs the real professor.exe under Wine in a sandbox of its own (its data beside the program),
// through the same Professor object the Linux tests use, and records the addresses it asks the
// system to open: the prefix's http handler points at record_open.exe for the test's duration.
const { spawn } = require('node:child_process');
const fs = require('node:fs/promises');
const path = require('node:path');
const { Professor } = require('../../it/lib/professor');
const { Sandbox } = require('../../it/lib/sandbox');
const { freePort, acceptsTcp } = require('../../it/lib/ports');
const { waitUntil, withTimeout } = require('../../it/lib/wait');
const { runWine, wineEnv, BUILD } = require('./wine-agent');

const READY_MS = 60000;  // Wine's first start of a large program on a loaded machine
const READY_LINE = 'Painel em http://';
const HTTP_OPEN_KEY = 'HKLM\\Software\\Classes\\http\\shell\\open\\command';

function professorExe() {
  return path.join(BUILD, 'professor', 'professor.exe');
}

const windowsPath = (unixPath) => `Z:${unixPath.replaceAll('/', '\\')}`;

// A sandbox whose console is professor.exe.
async function wineSandbox(seed = {}) {
  const sandbox = await Sandbox.create({ prefix: 'tavelo-wine-professor-', seed });
  await fs.rm(sandbox.bin, { force: true });
  sandbox.bin = path.join(sandbox.dataDir, 'professor.exe');
  await fs.copyFile(professorExe(), sandbox.bin);
  return sandbox;
}

// Starts professor.exe with `args`; the run has the shape the Professor object reads.
function spawnUnderWine(sandbox, args) {
  const child = spawn(process.env.WINE || '/usr/lib/wine/wine64', [sandbox.bin, ...args],
    { cwd: sandbox.root, env: wineEnv(), stdio: ['pipe', 'pipe', 'pipe'] });
  const run = { child, stdout: '', stderr: '', exit: null };
  child.stdout.setEncoding('utf8').on('data', (chunk) => { run.stdout += chunk; });
  child.stderr.setEncoding('utf8').on('data', (chunk) => { run.stderr += chunk; });
  child.stdin.on('error', () => {});
  run.exited = new Promise((resolve) => {
    child.once('error', (err) => { run.exit = { code: null, signal: null, error: err }; resolve(run.exit); });
    child.once('close', (code, signal) => { run.exit = { code, signal }; resolve(run.exit); });
  });
  return run;
}

async function portArgs(ports = {}) {
  const agentPort = ports.agentPort ?? await freePort();
  const panelPort = ports.panelPort ?? await freePort();
  return { ports: { agentPort, panelPort }, args: ['-agentes', `127.0.0.1:${agentPort}`, '-painel', `127.0.0.1:${panelPort}`] };
}

// professor.exe to its exit (the one-shot modes, a second start); resolves {code, stdout, stderr}.
async function runOnceUnderWine(sandbox, { args = [], stdin, ports, timeoutMs = READY_MS } = {}) {
  const listen = await portArgs(ports);
  const run = spawnUnderWine(sandbox, [...listen.args, ...args]);
  run.child.stdin.end(stdin);
  try {
    await withTimeout(run.exited, timeoutMs, 'professor.exe to exit');
  } catch (err) {
    run.child.kill('SIGKILL');
    throw new Error(`${err.message}\nstderr:\n${run.stderr}`);
  }
  return { ...run.exit, stdout: run.stdout, stderr: run.stderr };
}

// professor.exe serving on `ports` (free ones when not given), as a Professor.
async function startUnderWine(sandbox, { args = [], ports } = {}) {
  const listen = await portArgs(ports);
  const professor = new Professor(sandbox, spawnUnderWine(sandbox, [...listen.args, ...args]), listen.ports);
  try {
    await waitUntil(async () => {
      if (professor.exit) throw new Error(`professor.exe exited early: ${JSON.stringify(professor.exit)}`);
      return professor.stderr.includes(READY_LINE) && acceptsTcp(professor.agentPort);
    }, { timeoutMs: READY_MS, intervalMs: 200, what: 'professor.exe to serve' });
    professor.token = (await sandbox.read('token.txt') ?? '').trim();
    professor.panelKey = (await sandbox.read('painel.chave') ?? '').trim();
  } catch (err) {
    await professor.stop();
    throw new Error(`${err.message}\nstderr:\n${professor.stderr}`);
  }
  return professor;
}

// Points the prefix's http handler at record_open.exe writing into `file`; resolves a function
// that puts Wine's own handler back.
async function recordOpenedAddresses(file) {
  const { stdout } = await runWine(['reg', 'query', HTTP_OPEN_KEY, '/ve']);
  const previous = /REG_SZ\s+(.*\S)/.exec(stdout)?.[1];
  const command = `"${windowsPath(path.join(BUILD, 'record_open.exe'))}" "${windowsPath(file)}" "%1"`;
  const set = await runWine(['reg', 'add', HTTP_OPEN_KEY, '/ve', '/d', command, '/f']);
  if (set.code !== 0) throw new Error(`reg add failed (${set.code}): ${set.stdout}`);
  return async () => {
    if (previous) await runWine(['reg', 'add', HTTP_OPEN_KEY, '/ve', '/d', previous, '/f']);
    else await runWine(['reg', 'delete', HTTP_OPEN_KEY, '/f']);
  };
}

module.exports = { professorExe, wineSandbox, startUnderWine, runOnceUnderWine, recordOpenedAddresses };
