'use strict';
// The student's windows, listed by the session helper on the stand-in with the agent's filter.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');

const WINDOWS = [
  { id: 1, title: 'Trabalho.docx - Word', class: 'OpusApp', pid: 4100, image: 'C:\\Office\\WINWORD.EXE', foreground: true },
  { id: 2, title: 'Barra de tarefas', class: 'Shell_TrayWnd', pid: 900, image: 'C:\\Windows\\explorer.exe' },
  { id: 3, title: 'Escondida', class: 'Notepad', pid: 4200, image: 'C:\\Windows\\notepad.exe', visible: false },
  { id: 4, title: 'Sem título - Bloco de Notas', class: 'Notepad', pid: 4300, image: 'C:\\Windows\\notepad.exe' },
];

describe('windows on the stand-in', () => {
  const started = agentOnFakeConsoleForFile({
    sessionHelper: true,
    beforeConnect: (launched) => launched.writeStandin('windows.json', JSON.stringify(WINDOWS)),
  });

  it('lists the eligible windows', async () => {
    const { connection } = started;
    await connection.send({ t: 'cmd', c: 'windows' });
    const answer = await connection.waitForMsg((m) => m.t === 'windows', 8000);
    assert.deepEqual(answer.msg.list, [
      { p: 'WINWORD.EXE', w: 'Trabalho.docx - Word', f: true },
      { p: 'notepad.exe', w: 'Sem título - Bloco de Notas' },
    ]);
  });
});
