'use strict';
// The real agent against the real console: it registers under its stand-in computer name, its
// user shows once the session helper has reported it, and its end is noticed.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText, HELPER_LOG } = require('./lib/agente');
const { logLine } = require('./lib/log-line');
const { waitUntil, sleep } = require('./lib/wait');

const COMPUTER = 'SALA1-PC07';
// Time for the helper's report to travel through the service to the console.
const RELAY_MS = 1000;

describe('agent registration with the console', () => {
  let professor;
  let agent;

  before(async () => {
    professor = await Professor.launch();
    agent = await Agente.launch({
      cfg: agentCfgText(await professor.pairing()),
      computerName: COMPUTER,
      account: 'ESCOLA\\ana',
    });
  });

  async function waitForMachine(id, predicate) {
    return waitUntil(async () => {
      const entry = ((await professor.sandbox.readJson('maquinas.json')) ?? {})[id];
      return entry && predicate(entry) ? entry : null;
    }, { timeoutMs: 8000, intervalMs: 200, what: `maquinas.json to list ${id} as expected` });
  }

  after(async () => {
    await agent?.dispose();
    await professor?.dispose();
  });

  it('connects and starts its session helper', async () => {
    await agent.waitForLog(logLine(`conectado a 127.0.0.1:${professor.agentPort}`));
    await agent.waitForLog(logLine('auxiliar conectado'));
  });

  it('is registered by its identifier and computer name', async () => {
    const id = await agent.agentId();
    assert.match(id, /^[0-9a-f]{32}$/);
    await professor.waitForLog(logLine(`agente conectado: ${COMPUTER} (127.0.0.1) ${id.slice(0, 8)}`));
    const machine = await waitForMachine(id, (entry) => entry.host === COMPUTER);
    assert.equal(machine.ip, '127.0.0.1');
  });

  // The console saves its notebook list on connect and disconnect; the user the helper reports
  // after the connect is therefore on file once the notebook has left.
  it('is seen leaving when the agent dies, with the helper\'s user on file', async () => {
    await agent.waitForLog(logLine('auxiliar conectado ao servico (usuario ana)'), 8000, HELPER_LOG);
    await sleep(RELAY_MS);
    await agent.kill();
    await professor.waitForLog(logLine(`agente saiu: ${COMPUTER} (127.0.0.1)`), 8000);
    const machine = await waitForMachine(await agent.agentId(), (entry) => entry.user === 'ana');
    assert.equal(machine.host, COMPUTER);
  });
});
