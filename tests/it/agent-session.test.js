'use strict';
// One agent's life on its console connection, seen from a fake console: the opening hello, the
// heartbeat and coming back after the console dropped it.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsole } = require('./lib/agent-on-fake-console');
const { logLine, logLineStarting } = require('./lib/log-line');

const COMPUTER = 'SALA2-PC03';
const HEARTBEAT_MS = 10000;
const HEARTBEAT_SLACK_MS = 2000;

describe('agent session with the console', () => {
  let fake;
  let agent;
  let first;
  let hello;

  before(async () => {
    ({ fake, agent, connection: first, hello } = await agentOnFakeConsole({ computerName: COMPUTER, account: 'ESCOLA\\bruno' }));
  });

  after(async () => {
    await agent?.dispose();
    await fake?.close();
  });

  it('dials /agent with the pairing token', () => {
    assert.equal(new URL(first.url, 'https://x').pathname, '/agent');
    assert.equal(new URL(first.url, 'https://x').searchParams.get('token'), fake.token);
  });

  it('opens with hello naming its version, identifier and computer', async () => {
    assert.equal(first.log.entries[0], hello, 'hello is the first message');
    assert.equal(hello.msg.ver, '1.33');
    assert.match(hello.msg.id, /^[0-9a-f]{32}$/);
    assert.equal(hello.msg.id, await agent.agentId());
    assert.equal(hello.msg.host, COMPUTER);
    await agent.waitForLog(logLine(`conectado a ${fake.address}`));
  });

  it('sends a bare heartbeat about 10 s after hello', async () => {
    const beat = await first.waitForMsg((m) => m.t === 'hb', HEARTBEAT_MS + HEARTBEAT_SLACK_MS + 1000);
    assert.deepEqual(beat.msg, { t: 'hb' });
    const gap = beat.at - hello.at;
    assert.ok(gap >= HEARTBEAT_MS - HEARTBEAT_SLACK_MS && gap <= HEARTBEAT_MS + HEARTBEAT_SLACK_MS, `first heartbeat ${gap} ms after hello`);
  });

  it('comes back with a new hello after the console drops it', async () => {
    // By now the helper has reported the user, so the new hello must carry it.
    await agent.waitForLog(logLine('auxiliar conectado'));
    first.terminate();
    await first.closed;
    const match = await agent.waitForLog(logLineStarting('desconectado do professor: '), 5000);
    assert.notEqual(match[1].trim(), '', 'the log names why the session ended');

    const second = await fake.waitForConnection(1, 6000);
    const again = (await second.hello()).msg;
    assert.equal(again.id, hello.msg.id);
    assert.equal(again.host, COMPUTER);
    assert.equal(again.user, 'bruno');
  });
});
