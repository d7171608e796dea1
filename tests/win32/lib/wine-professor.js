'use strict';
// The real professor.exe under Wine, through the Linux tests' own sandbox and Professor object
// (its data beside the program), and the addresses it asks the system to open: the prefix's
// http handler points at record_open.exe while a test wants them.
const fs = require('node:fs/promises');
const path = require('node:path');
const { Sandbox } = require('../../it/lib/sandbox');
const { runWine, wineEnv, BUILD } = require('./wine-agent');

const HTTP_OPEN_KEY = 'HKLM\\Software\\Classes\\http\\shell\\open\\command';

function professorExe() {
  return path.join(BUILD, 'professor', 'professor.exe');
}

const windowsPath = (unixPath) => `Z:${unixPath.replaceAll('/', '\\')}`;

// A sandbox whose console is professor.exe, started through Wine in the tests' prefix; its path
// holds a blank and an accent, as a teacher's own folder may.
async function wineSandbox(seed = {}) {
  const sandbox = await Sandbox.create({ prefix: 'tavelo-wine-professor sala ã-', seed });
  await fs.rm(sandbox.bin, { force: true });
  sandbox.bin = path.join(sandbox.dataDir, 'professor.exe');
  await fs.copyFile(professorExe(), sandbox.bin);
  sandbox.launcher = [process.env.WINE || '/usr/lib/wine/wine64'];
  const { WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, WINEARCH } = wineEnv();
  sandbox.env = { WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, WINEARCH };
  return sandbox;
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

module.exports = { professorExe, wineSandbox, recordOpenedAddresses };
