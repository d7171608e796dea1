'use strict';
// Help requests from notebooks: a request shows on the card until the teacher clears it, which
// sends the notebooks nothing, and a hostile notebook's flood of requests is announced once.
const { describe, it, before } = require('node:test');
const assert = require('node:assert/strict');
const { postJson, waitForAgent, useConsole } = require('./lib/panel-api');
const { pushesOnConnect, expectReached } = require('./lib/command-reach');
const { promptAgents } = require('./lib/probes');
const { sleep } = require('./lib/wait');

describe('help requests', () => {
  const room = useConsole();
  let a;
  let b;

  before(async () => {
    [a, b] = await Promise.all([room.connect({ name: 'LAB-A' }), room.connect({ name: 'LAB-B' })]);
    await pushesOnConnect([a, b]);
  });

  it('clears a help request without sending anything', async () => {
    a.send({ t: 'help' });
    await waitForAgent(room.professor, a.id, (v) => v.help);
    await expectReached(room.professor, [a, b], { t: 'cmd', c: 'helpclear', ids: [a.id, 'nao-existe'] }, 'ok', [0, 0]);
    assert.equal((await waitForAgent(room.professor, a.id)).help, false);
  });

  it('announces a flood of help requests once until the teacher clears it', async () => {
    const nb = await room.connect();
    nb.send({ t: 'help' });
    const { helpAt } = await waitForAgent(room.professor, nb.id, (a) => a.help);
    for (let i = 0; i < 200; i++) nb.send({ t: 'help' });
    await sleep(500);
    assert.equal((await promptAgents(room.professor)).find((a) => a.id === nb.id).helpAt, helpAt);

    await postJson(room.professor, '/api/cmd', { t: 'cmd', c: 'helpclear', ids: [nb.id] });
    await waitForAgent(room.professor, nb.id, (a) => !a.help);
    nb.send({ t: 'help' });
    await waitForAgent(room.professor, nb.id, (a) => a.help && a.helpAt > helpAt, 'a new request after the clear');
  });
});
