'use strict';
// The teacher's notice, shown by the session helper on the stand-in.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsole } = require('./lib/agent-on-fake-console');
const { HELPER_LOG } = require('./lib/agente');
const { logLine } = require('./lib/log-line');

describe('notices on the stand-in', () => {
  let fake;
  let agent;
  let connection;

  before(async () => {
    ({ fake, agent, connection } = await agentOnFakeConsole());
    await agent.waitForLog(logLine('auxiliar conectado ao servico (usuario ana)'), 8000, HELPER_LOG);
  });

  after(async () => {
    await agent?.dispose();
    await fake?.close();
  });

  it('shows the teacher\'s notice', async () => {
    await connection.send({ t: 'cmd', c: 'msg', text: 'Guardem os cadernos' });
    const shown = await agent.waitForJournal((e) => e.kind === 'janela' && e.cls === 'OrbelaAviso' && e.acao === 'mostrada');
    assert.ok(shown.textos.includes('Guardem os cadernos'), JSON.stringify(shown));
  });
});
