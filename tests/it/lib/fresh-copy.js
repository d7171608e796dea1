'use strict';
// The programs under test run from a copy of their own in each test's folder.
const { spawn } = require('node:child_process');
const fs = require('node:fs/promises');

const BUSY_ATTEMPTS = 20;
const BUSY_PAUSE_MS = 25;
const pause = new Int32Array(new SharedArrayBuffer(4));

// Copies the program with its mode; `missing` says how to get it when there is none at `from`.
async function copyExecutable(from, to, missing) {
  let st;
  try {
    st = await fs.stat(from);
  } catch (err) {
    throw new Error(`${missing}: ${err.message}`);
  }
  await fs.copyFile(from, to);
  await fs.chmod(to, st.mode & 0o7777);
}

// Starts a program copied a moment ago. While this process copies one program, a child it forks
// for another inherits the copy's open descriptor until it runs its own program, and Linux refuses
// to start a file that is open for writing (ETXTBSY): such a start is tried again shortly.
function spawnFreshCopy(command, args, options) {
  for (let attempt = 1; ; attempt += 1) {
    try {
      return spawn(command, args, options);
    } catch (err) {
      if (err.code !== 'ETXTBSY' || attempt === BUSY_ATTEMPTS) throw err;
      Atomics.wait(pause, 0, 0, BUSY_PAUSE_MS);
    }
  }
}

module.exports = { copyExecutable, spawnFreshCopy };
