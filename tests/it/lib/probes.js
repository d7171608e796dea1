'use strict';
// What an attack test watches while the attack runs: that the panel still answers quickly and
// that the console's (or an agent's) memory and CPU stay bounded.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { listAgents } = require('./panel-api');

// Milliseconds one /api/agents request took, answered with 200.
async function agentsLatency(professor) {
  const t0 = Date.now();
  await listAgents(professor);
  return Date.now() - t0;
}

// The notebook list, which the panel must give within `limitMs` while an attack goes on.
async function promptAgents(professor, limitMs = 1500) {
  const started = Date.now();
  const list = await listAgents(professor);
  const ms = Date.now() - started;
  assert.ok(ms < limitMs, `/api/agents took ${ms} ms`);
  return list;
}

// A process's resident memory in KiB, from /proc.
function residentKiBOf(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/^VmRSS:\s+(\d+) kB$/m.exec(status)[1]);
}

// CPU seconds (user + system) a process has used so far, from /proc.
function cpuSecondsOf(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100; // utime, stime in clock ticks (USER_HZ 100)
}

// The same for the console.
const rssKiB = (professor) => residentKiBOf(professor.run.child.pid);
const cpuSeconds = (professor) => cpuSecondsOf(professor.run.child.pid);

// Bytes the console has handed to write() so far (files and sockets alike), from /proc.
function writtenBytes(professor) {
  const io = fs.readFileSync(`/proc/${professor.run.child.pid}/io`, 'utf8');
  return Number(/^wchar:\s+(\d+)$/m.exec(io)[1]);
}

module.exports = { agentsLatency, promptAgents, residentKiBOf, cpuSecondsOf, rssKiB, cpuSeconds, writtenBytes };
