'use strict';
// Chat end to end: the teacher's line opens the chat window on a real agent (stand-in), the
// student's answer typed there comes back as an unread line on the card, reading marks it read,
// and ending the conversation empties it and closes the window.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { postJson, waitForAgent } = require('./lib/panel-api');
const { consoleWithAgent, waitForActivityWindow } = require('./lib/console-with-agent');

describe('chat with a real console and a real agent', () => {
  const room = consoleWithAgent();

  const conversation = async () => JSON.parse((await room.professor.http('GET', `/api/chat?id=${room.id}`)).body).mensagens;

  it('carries a round trip and counts the student\'s unread line', async () => {
    const { professor, agent, id } = room;
    const sent = await postJson(professor, '/api/chat', { id, texto: 'Olá, tudo bem?' });
    assert.deepEqual([sent.status, sent.body], [200, '{"ok":true}']);
    const shown = await waitForActivityWindow(agent, 'mostrada', { text: 'Conversa com o professor' });
    assert.ok(shown.textos.includes('Professor: Olá, tudo bem?'), JSON.stringify(shown));
    for (const key of [{ text: 'Sim!\tobrigado' }, { k: 'Enter' }])
      assert.equal((await postJson(professor, '/api/cmd', { ...key, t: 'key', ids: [id] })).body, '1');
    await waitForAgent(professor, id, (a) => a.chatNovo === 1, 'the unread line on the card');
    const [row] = JSON.parse((await professor.http('GET', '/api/chat')).body).conversas;
    assert.equal(row.ultima, 'Sim!obrigado');  // a typed control character never enters the field
    assert.deepEqual((await conversation()).map((m) => [m.de, m.texto]), [['professor', 'Olá, tudo bem?'], ['aluno', 'Sim!obrigado']]);
    await waitForAgent(professor, id, (a) => a.chatNovo === 0, 'read once opened');
    assert.match(await professor.log(), /chat de [0-9a-f]{32}: Sim!obrigado/);
  });

  it('ending the conversation empties it and closes the student\'s window', async () => {
    const { professor, agent, id } = room;
    const since = (await agent.journal()).length;
    assert.equal((await postJson(professor, '/api/chat', { id, fim: true })).status, 200);
    await waitForActivityWindow(agent, 'fechada', { since });
    assert.deepEqual(await conversation(), []);
    assert.deepEqual(JSON.parse((await professor.http('GET', '/api/chat')).body).conversas, []);
  });
});
