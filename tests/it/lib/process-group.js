'use strict';
// Process groups on Linux: an agent runs in a group of its own with the session helper it
// starts, so the whole group is what a test stops and waits for.
const fs = require('node:fs/promises');

// Sends `signal` to every process of the group; false when the group is empty.
function signalGroup(pgid, signal) {
  try {
    process.kill(-pgid, signal);
    return true;
  } catch (err) {
    if (err.code === 'ESRCH') return false;
    throw err;
  }
}

// Whether a process of the group is still running. Zombies do not count: they can no longer do
// anything, and the init process of a container may take seconds to reap them.
async function groupRunning(pgid) {
  for (const name of await fs.readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = await fs.readFile(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue; // gone meanwhile
    }
    // "pid (comm) state ppid pgrp ...": comm may hold blanks and parentheses.
    const [state, , pgrp] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(pgrp) === pgid && state !== 'Z') return true;
  }
  return false;
}

module.exports = { signalGroup, groupRunning };
