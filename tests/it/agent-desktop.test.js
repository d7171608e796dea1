'use strict';
// Desktop commands carried out by the session helper on the stand-in: a notice shows on the
// notebook, the volume is clamped, and the open windows are listed with the agent's filter.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsole } = require('./lib/agent-on-fake-console');
const { HELPER_LOG } = require('./lib/agente');
const { logLine } = require('./lib/log-line');

const WINDOWS = [
  { id: 1, title: 'Trabalho.docx - Word', class: 'OpusApp', pid: 4100, image: 'C:\\Office\\WINWORD.EXE', foreground: true },
  { id: 2, title: 'Barra de tarefas', class: 'Shell_TrayWnd', pid: 900, image: 'C:\\Windows\\explorer.exe' },
  { id: 3, title: 'Escondida', class: 'Notepad', pid: 4200, image: 'C:\\Windows\\notepad.exe', visible: false },
  { id: 4, title: 'Sem título - Bloco de Notas', class: 'Notepad', pid: 4300, image: 'C:\\Windows\\notepad.exe' },
];

describe('desktop commands on the stand-in', () => {
  let fake;
  let agent;
  let connection;

  before(async () => {
    ({ fake, agent, connection } = await agentOnFakeConsole({
      beforeConnect: (launched) => launched.writeStandin('windows.json', JSON.stringify(WINDOWS)),
    }));
    await agent.waitForLog(logLine('auxiliar conectado ao servico (usuario ana)'), 8000, HELPER_LOG);
  });

  after(async () => {
    await agent?.dispose();
    await fake?.close();
  });

  const cmd = (c, fields = {}) => connection.send({ t: 'cmd', c, ...fields });

  it('shows the teacher\'s notice', async () => {
    await cmd('msg', { text: 'Guardem os cadernos' });
    const shown = await agent.waitForJournal((e) => e.kind === 'janela' && e.cls === 'OrbelaAviso' && e.acao === 'mostrada');
    assert.ok(shown.textos.includes('Guardem os cadernos'), JSON.stringify(shown));
  });

  it('clamps the volume to 100% and reports it', async () => {
    await cmd('volume', { d: 250 });
    const change = await agent.waitForJournal((e) => e.kind === 'audio' && e.level !== undefined);
    assert.equal(change.level, 1);
    const toast = await agent.waitForJournal((e) => e.kind === 'janela' && e.cls === 'OrbelaToast' && e.textos?.includes('Volume ajustado'));
    assert.ok(toast.textos.includes('100% definido pelo professor.'), JSON.stringify(toast));
    const report = await connection.waitForMsg((m) => m.t === 'audio' && m.d === 100, 8000);
    assert.ok(report);
  });

  it('lists the eligible windows', async () => {
    await cmd('windows');
    const answer = await connection.waitForMsg((m) => m.t === 'windows', 8000);
    assert.deepEqual(answer.msg.list, [
      { p: 'WINWORD.EXE', w: 'Trabalho.docx - Word', f: true },
      { p: 'notepad.exe', w: 'Sem título - Bloco de Notas' },
    ]);
  });
});
