'use strict';
// Schedules end to end: the console keeps the panel's routine list as sent and pushes it, stamped
// with its clock, to every notebook; a real agent on the stand-in runs the routines by its own
// (movable) clock, with the console there or not, and shows the end-of-lesson countdown that a
// student may cancel.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const path = require('node:path');
const { useConsole, postJson } = require('./lib/panel-api');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');
const { HELPER_LOG } = require('./lib/agente');
const { sleep } = require('./lib/wait');

const agendaPushes = (nb) => nb.messages.filter((m) => m.t === 'cmd' && m.c === 'agenda');
const unixNow = () => Math.floor(Date.now() / 1000);

describe('the console\'s schedule store', () => {
  const room = useConsole();

  it('answers "[]" and pushes nothing before the first save', async () => {
    const res = await room.professor.http('GET', '/api/agenda');
    assert.deepEqual([res.status, res.body], [200, '[]']);
    assert.match(res.headers['content-type'], /^application\/json; charset=utf-8$/);
    const nb = await room.connect({ name: 'LAB-AGENDA-1' });
    await sleep(500);
    assert.deepEqual(agendaPushes(nb), []);
  });

  it('stores each entry as sent, unknown keys too, and pushes the list with the clock of each push', async () => {
    const online = room.notebooks[0];
    const entry = { id: 'abc12345', name: 'Fim', kind: 'weekdays', time: '09:15', steps: [{ off: -5, act: 'msg', text: 'Já' }], cor: 'azul', extra: { z: 1, a: [true, null] } };
    const res = await postJson(room.professor, '/api/agenda', { list: [entry] });
    assert.deepEqual([res.status, res.body], [200, 'ok']);
    const stored = await room.professor.sandbox.read('agenda.json');
    assert.equal(stored, JSON.stringify([entry], null, 2));
    assert.equal((await room.professor.http('GET', '/api/agenda')).body, stored);

    const first = await online.waitForMsg((m) => m.c === 'agenda', 5000);
    const pushed = JSON.parse(first.text);
    assert.deepEqual(Object.keys(pushed), ['now', 'list']);
    assert.deepEqual(pushed.list, [entry]);
    assert.ok(Math.abs(pushed.now - unixNow()) <= 2, `now ${pushed.now}`);

    // A notebook that connects later gets the same list with the clock of that moment.
    await sleep(2100);
    const later = await room.connect({ name: 'LAB-AGENDA-2' });
    const onConnect = JSON.parse((await later.waitForMsg((m) => m.c === 'agenda', 5000)).text);
    assert.deepEqual(onConnect.list, [entry]);
    assert.ok(onConnect.now >= pushed.now + 2, `pushed at ${onConnect.now}, saved at ${pushed.now}`);
  });

  it('stores a null list as "[]" and pushes it empty to every connected notebook', async () => {
    const before = room.notebooks.map((nb) => agendaPushes(nb).length);
    const res = await postJson(room.professor, '/api/agenda', { list: null });
    assert.deepEqual([res.status, res.body], [200, 'ok']);
    assert.equal(await room.professor.sandbox.read('agenda.json'), '[]');
    for (const [i, nb] of room.notebooks.entries()) {
      const msg = await nb.waitForMsg((m) => m.c === 'agenda' && agendaPushes(nb).indexOf(m) >= before[i], 5000);
      assert.deepEqual(JSON.parse(msg.text).list, []);
    }
    // From now on a connecting notebook hears of the empty list, and drops what it held.
    const late = await room.connect({ name: 'LAB-AGENDA-3' });
    assert.deepEqual(JSON.parse((await late.waitForMsg((m) => m.c === 'agenda', 5000)).text).list, []);
  });

  it('refuses what is not a list, and bodies over 1 MiB, keeping the stored list', async () => {
    const big = JSON.stringify({ list: [{ name: 'x'.repeat(1048576) }] });
    for (const body of ['{oops', '[]', JSON.stringify({ list: 'tarefas' }), JSON.stringify({ list: { a: 1 } }), big]) {
      const res = await postJson(room.professor, '/api/agenda', body);
      assert.deepEqual([res.status, res.body], [400, 'json invalido'], body.slice(0, 40));
    }
    assert.equal(await room.professor.sandbox.read('agenda.json'), '[]');
  });
});

// A routine list as the console pushes it: `now` the console's clock.
function agendaCommand(list, now = unixNow()) {
  return { t: 'cmd', c: 'agenda', text: JSON.stringify({ now, list }) };
}

describe('routines on a real agent', () => {
  const started = agentOnFakeConsoleForFile({
    sessionHelper: true,
    beforeConnect: (agent) => agent.writeStandin('windows.json', JSON.stringify([
      { id: 41, title: 'Trabalho.docx - Word', class: 'OpusApp', pid: 4100, image: 'C:\\Office\\WINWORD.EXE' },
    ])),
  });
  const journalCount = async () => (await started.agent.journal()).length;
  const waitForWindow = (cls, acao, since, text) => started.agent.waitForJournal((e, i) => i >= since && e.kind === 'janela'
    && e.cls === cls && e.acao === acao && (!text || e.textos?.some((t) => t.includes(text))), 20000);

  it('shows a routine\'s notice by the notebook\'s clock, which runs ahead of the console\'s', async () => {
    const { agent, connection } = started;
    // The notebook's clock is 10 minutes ahead: the console's "in 3 s" is the same real moment.
    await agent.writeStandin('clock.json', JSON.stringify({ offsetSeconds: 600 }));
    const since = await journalCount();
    const consoleNow = unixNow();
    await connection.send(agendaCommand([{ id: 'r1', name: 'Aviso', kind: 'once', at: consoleNow + 3,
      steps: [{ off: 0, act: 'msg', text: 'Guardem os cadernos' }, { off: 0, act: 'format', text: 'c:' }] }], consoleNow));
    await agent.waitForLog(/agenda atualizada: 1 tarefa\(s\)/);
    const shown = await waitForWindow('OrbelaAviso', 'mostrada', since, 'Guardem os cadernos');
    assert.ok(shown);
    await agent.waitForLog(/agenda: "Aviso" -> msg/);
    const state = JSON.parse(await agent.readData('agenda_state.json'));
    assert.deepEqual(Object.keys(state), [`r1|${localDate((consoleNow + 3 + 600) * 1000)}|0`]);
    assert.equal(JSON.parse(await agent.readData('agenda.json')).skew >= 599, true);
  });

  it('closes the windows after a countdown nobody cancelled, with the console gone', async () => {
    const { agent, connection } = started;
    await agent.writeStandin('clock.json', JSON.stringify({ offsetSeconds: 0 }));
    const since = await journalCount();
    await connection.send(agendaCommand([{ id: 'r2', name: 'Fim de aula', kind: 'once', at: unixNow() + 2,
      steps: [{ off: 0, act: 'closewin' }] }]));
    await agent.waitForLog(/agenda atualizada: 1 tarefa\(s\)/);
    connection.terminate();  // the routine runs by itself
    const countdown = await waitForWindow('OrbelaAviso', 'mostrada', since, 'Fecham em 30 s');
    assert.ok(countdown.textos.some((t) => t.startsWith('Sua aula acabou. As janelas serão fechadas.')));
    const closed = await agent.waitForJournal((e, i) => i >= since && e.kind === 'closewindow' && e.id === 41, 45000);
    assert.ok(closed);
    await waitForWindow('OrbelaToast', 'mostrada', since, 'Janelas fechadas');
    await agent.waitForLog(/fechar janelas \(rotina\): 1 pedidos, fechamento forçado/, 8000, HELPER_LOG);
  });

  it('keeps the windows open when the student cancels the countdown', async () => {
    const { agent, fake } = started;
    const connection = await fake.waitForConnection(1, 30000);  // the agent came back
    await connection.hello();
    const since = await journalCount();
    await connection.send(agendaCommand([{ id: 'r3', name: 'Fim de aula', kind: 'daily', time: localHourMinute(Date.now() + 60000),
      steps: [{ off: -1, act: 'closewin' }] }]));
    await waitForWindow('OrbelaAviso', 'mostrada', since, 'Fecham em');
    // The student clicks "Cancelar": low on the card, right-hand side (its height follows the text).
    const screen = { w: 1920, h: 1080 };
    const cardWidth = Math.min(Math.floor(screen.w * 86 / 100), 860);
    const buttonX = (screen.w - cardWidth) / 2 + cardWidth - 52 - 100;
    for (let y = screen.h / 2; y < screen.h && (await agent.journal()).slice(since).every((e) => e.acao !== 'fechada' || e.cls !== 'OrbelaAviso'); y += 30) {
      await connection.send({ t: 'mouse', a: 'click', x: buttonX / screen.w, y: y / screen.h });
      await sleep(150);
    }
    await waitForWindow('OrbelaToast', 'mostrada', since, 'Janelas mantidas');
    await agent.waitForLog(/fechar janelas \(rotina\): cancelado pelo aluno/, 8000, HELPER_LOG);
    assert.ok(!(await agent.journal()).slice(since).some((e) => e.kind === 'closewindow'), 'a window was closed');
  });

  it('runs a step due before a restart once the service is back within 90 s, and never twice', async () => {
    const { agent } = started;
    await agent.kill();
    // Back 40 s after the routine's moment: its step then still runs, the one 100 s late does not,
    // and the one that ran before the restart is not repeated. The list and what ran come from
    // the files the service keeps.
    const moment = unixNow() - 40;
    const list = { now: moment - 100, skew: 100, list: [{ id: 'r4', name: 'Depois', kind: 'once', at: moment - 100,
      steps: [{ off: 0, act: 'mute' }, { off: -1, act: 'unmute' }, { off: 0, act: 'unmute' }] }] };
    await fs.writeFile(path.join(agent.dataDir, 'agenda.json'), JSON.stringify(list));
    await fs.writeFile(path.join(agent.dataDir, 'agenda_state.json'), JSON.stringify({ [`r4|${localDate(moment * 1000)}|2`]: moment }));
    agent.start([]);
    await agent.waitForLog(/agenda: "Depois" -> mute/, 10000);
    await sleep(6000);  // at least one more check
    assert.deepEqual((await agent.log()).match(/agenda: "Depois" -> \w+/g), ['agenda: "Depois" -> mute']);
  });
});

function localDate(ms) {
  const d = new Date(ms);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

function localHourMinute(ms) {
  const d = new Date(ms);
  return `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
}
