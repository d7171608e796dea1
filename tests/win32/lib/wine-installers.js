'use strict';
// The installers under Wine: where they put things in the prefix, running one silently (with
// something on its standard input, as a technician's pipe would give it), the install log they
// keep (UTF-16), and registry values read back with Wine's reg.
const { spawn } = require('node:child_process');
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { runWine, wineEnv, BUILD } = require('./wine-agent');

const WINE = process.env.WINE || '/usr/lib/wine/wine64';
const PREFIX = process.env.WINEPREFIX || path.join(BUILD, 'wineprefix');
const DRIVE_C = path.join(PREFIX, 'drive_c');
const INSTALL_DIR = path.join(DRIVE_C, 'Program Files', 'Tavelo');
const INSTALL_DIR_WINDOWS = 'C:\\Program Files\\Tavelo';
const WINE_USER = path.join(DRIVE_C, 'users', os.userInfo().username);
const SHORTCUTS = [path.join(WINE_USER, 'Desktop', 'Tavelo.lnk'),
  path.join(WINE_USER, 'AppData', 'Roaming', 'Microsoft', 'Windows', 'Start Menu', 'Programs', 'StartUp', 'Tavelo.lnk')];
// A process of Wine's keeps C:\ProgramData; the service manager gives services C:\users\Public.
const UNDO_DATA_DIR = path.join(DRIVE_C, 'ProgramData', 'Orbela');
const SERVICE_DATA_DIR = path.join(DRIVE_C, 'users', 'Public', 'Orbela');
const RUN_MS = 120000;

function setupExe(name) {
  return path.join(BUILD, 'installer', name);
}

// Runs a Windows program of the prefix to its end, `input` on its standard input, in the system
// language `locale` (Wine takes it from LC_ALL); resolves its exit code (Wine passes a 64-bit
// program's on).
function runWithInput(exe, args, input = '', locale = 'pt_BR.UTF-8') {
  return new Promise((resolve, reject) => {
    const child = spawn(WINE, [exe, ...args], { env: { ...wineEnv(), LC_ALL: locale }, stdio: ['pipe', 'ignore', 'ignore'] });
    const timer = setTimeout(() => child.kill('SIGKILL'), RUN_MS);
    child.on('error', reject);
    child.on('close', (code) => { clearTimeout(timer); resolve(code); });
    child.stdin.on('error', () => {});
    child.stdin.end(input);
  });
}

// The log an installer ("professor" or "notebook") keeps beside what it installed: UTF-16 with its
// byte-order mark, as Notepad reads it.
async function installLog(which) {
  const bytes = await fs.readFile(path.join(INSTALL_DIR, `instalacao-${which}.log`)).catch(() => null);
  if (!bytes) return '';
  if (bytes[0] !== 0xff || bytes[1] !== 0xfe) throw new Error(`instalacao-${which}.log lacks its byte-order mark`);
  return bytes.subarray(2).toString('utf16le');
}

// The lines of the log that are commands the installer ran ("> command"), without the marker.
function loggedCommands(log) {
  return log.split(/\r?\n/).filter((line) => line.startsWith('> ')).map((line) => line.slice(2));
}

// A value under a registry key as reg prints it ("0x2" for a DWORD), or null when it is not there.
async function regValue(key, name) {
  const { code, stdout } = await runWine(['reg', 'query', key, '/v', name]);
  if (code !== 0) return null;
  const match = new RegExp(`^\\s*${name}\\s+REG_\\w+\\s+(.*)$`, 'm').exec(stdout);
  return match ? match[1].trimEnd() : null;
}

module.exports = {
  INSTALL_DIR, INSTALL_DIR_WINDOWS, SHORTCUTS, UNDO_DATA_DIR, SERVICE_DATA_DIR,
  setupExe, runWithInput, installLog, loggedCommands, regValue,
};
