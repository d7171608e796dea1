'use strict';
// What "/api/cmd" sends to fake notebooks, counted: each notebook's commands as the console sent
// them, from after the settings it pushes on connect.
const assert = require('node:assert/strict');
const { postJson } = require('./panel-api');
const { waitUntil, sleep } = require('./wait');

// Commands a notebook received, as sent by the console (the opening "mode" left out).
const commandsOf = (nb) => nb.messages.filter((m) => m.t !== 'mode');

// The settings pushed on connect come from a worker and may trail the registration: counts start
// once they are in.
function pushesOnConnect(notebooks) {
  return waitUntil(() => notebooks.every((nb) => nb.messages.some((m) => m.c === 'sites')), { what: 'the pushes on connect' });
}

// POSTs `body` to "/api/cmd", expects `count` as the answer, then exactly `expected[i]` more
// commands at `notebooks[i]`, and nothing more after a pause.
async function expectReached(professor, notebooks, body, count, expected) {
  const before = notebooks.map((nb) => commandsOf(nb).length);
  const added = () => notebooks.map((nb, i) => commandsOf(nb).length - before[i]);
  const res = await postJson(professor, '/api/cmd', body);
  assert.deepEqual([res.status, res.body], [200, String(count)], JSON.stringify(body));
  await waitUntil(() => added().every((n, i) => n === expected[i]), { what: `the command to reach the notebooks ${expected.join('/')} times` });
  await sleep(100); // nothing more arrives
  assert.deepEqual(added(), expected);
}

module.exports = { commandsOf, pushesOnConnect, expectReached };
