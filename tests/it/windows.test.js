'use strict';
// The student's windows: listed by the session helper on the stand-in with the agent's filter, and
// the list each notebook last reported, served to the panel.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');
const { useConsole } = require('./lib/panel-api');
const { waitUntil } = require('./lib/wait');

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

const ZERO_TIME = -62135596800000;

describe('panel windows API', () => {
  const room = useConsole();

  describe('/api/windows', () => {
    it('answers 404 for an unknown notebook, null before a list, then the list as reported', async () => {
      const unknown = await room.professor.http('GET', '/api/windows?id=nao-existe');
      assert.deepEqual([unknown.status, unknown.body], [404, '404 page not found']);
      const nb = await room.connect({ name: 'LAB-JANELAS' });
      const none = await room.professor.http('GET', `/api/windows?id=${nb.id}`);
      assert.deepEqual(JSON.parse(none.body), { at: ZERO_TIME, list: null });
      const list = [{ p: 'chrome.exe', w: '<script>x()</script> Aula', f: true }, { p: 'notepad.exe', w: 'sem título' }];
      nb.send({ t: 'windows', list });
      const reported = await waitUntil(async () => {
        const body = JSON.parse((await room.professor.http('GET', `/api/windows?id=${nb.id}`)).body);
        return body.list && body;
      }, { what: 'the window list' });
      assert.deepEqual(reported.list, list);
      assert.ok(Math.abs(reported.at - Date.now()) < 5000);
    });
  });
});
