'use strict';
// What an attack test watches while the attack runs: that the panel still answers quickly and
// that the console's memory stays bounded.
const fs = require('node:fs');
const { listAgents } = require('./panel-api');

// Milliseconds one /api/agents request took, answered with 200.
async function agentsLatency(professor) {
  const t0 = Date.now();
  await listAgents(professor);
  return Date.now() - t0;
}

// The console's resident memory in KiB, from /proc.
function rssKiB(professor) {
  const status = fs.readFileSync(`/proc/${professor.run.child.pid}/status`, 'utf8');
  return Number(/^VmRSS:\s+(\d+) kB$/m.exec(status)[1]);
}

module.exports = { agentsLatency, rssKiB };
