'use strict';
// The teacher's notice, shown by the session helper on the stand-in.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');

describe('notices on the stand-in', () => {
  const started = agentOnFakeConsoleForFile({ sessionHelper: true });

  it('shows the teacher\'s notice', async () => {
    const { agent, connection } = started;
    await connection.send({ t: 'cmd', c: 'msg', text: 'Guardem os cadernos' });
    const shown = await agent.waitForJournal((e) => e.kind === 'janela' && e.cls === 'OrbelaAviso' && e.acao === 'mostrada');
    assert.ok(shown.textos.includes('Guardem os cadernos'), JSON.stringify(shown));
  });
});
