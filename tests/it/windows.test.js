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

// The six desktops of tools/classroom: what each screen shows is what its window list reports.
describe('the classroom desktops', () => {
  const fs = require('node:fs');
  const path = require('node:path');
  const folder = path.join(__dirname, '..', '..', 'tools', 'desktops');
  const desktops = [1, 2, 3, 4, 5, 6].map((n) => JSON.parse(fs.readFileSync(path.join(folder, `${n}.json`), 'utf8')));
  const started = agentOnFakeConsoleForFile({ sessionHelper: true });

  it('lists every window each desktop draws, and no two desktops are alike', async () => {
    const { connection, agent } = started;
    const seen = new Set();
    for (const [n, windows] of desktops.entries()) {
      await agent.writeStandin('windows.json', JSON.stringify(windows));
      const earlier = new Set(connection.log.messages);
      await connection.send({ t: 'cmd', c: 'windows' });
      const answer = await connection.waitForMsg((m) => m.t === 'windows' && !earlier.has(m), 8000);
      const expected = windows.map((w) => ({ p: w.image.split('\\').pop(), w: w.title, ...(w.foreground ? { f: true } : {}) }));
      assert.deepEqual(answer.msg.list, expected, `desktop ${n + 1}`);
      assert.equal(windows.filter((w) => w.foreground).length, 1, `desktop ${n + 1} has one window in front`);
      assert.ok(windows.every((w) => w.rect && w.lines?.length), `desktop ${n + 1}: every window has a place and content`);
      seen.add(JSON.stringify(answer.msg.list));
    }
    assert.equal(seen.size, desktops.length);
  });
});


describe('panel windows API', () => {
  const room = useConsole();

  describe('/api/windows', () => {
    it('answers 404 for an unknown notebook, null before a list, then the list as reported', async () => {
      const unknown = await room.professor.http('GET', '/api/windows?id=nao-existe');
      assert.deepEqual([unknown.status, unknown.body], [404, '404 page not found']);
      const nb = await room.connect({ name: 'LAB-JANELAS' });
      const none = await room.professor.http('GET', `/api/windows?id=${nb.id}`);
      assert.deepEqual(JSON.parse(none.body), { at: null, list: null });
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
