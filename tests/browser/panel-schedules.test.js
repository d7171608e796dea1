'use strict';
// The "Agenda" tab at a fixed moment of the teacher's clock (Tuesday 10 March 2026, 10:00 local):
// the editor builds routines from a suggestion or by hand, for the room or the ticked notebooks,
// expands "{min}", drops steps already past and refuses what cannot run; the list shows each
// routine's timing and next run, skips today and deletes.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');
const { postJson } = require('../it/lib/panel-api');

// 10:00 in the browser's time zone (São Paulo, UTC-3 all year).
const NOW = new Date(Date.UTC(2026, 2, 10, 13, 0, 0));
const NOW_S = NOW.getTime() / 1000;

describe('panel schedules', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;

  usePanelRoom({
    notebooks: ['PC-AGENDA'], tab: 'Agenda', beforeOpen: (notebooks, opened) => opened.page.clock.setFixedTime(NOW),
  }, (started) => ({ room, page, notebooks: [nb] } = started));

  const stored = async () => JSON.parse((await room.professor.http('GET', '/api/agenda')).body);
  const setStored = async (list) => assert.equal((await postJson(room.professor, '/api/agenda', { list })).body, 'ok');
  const editor = () => page.getByRole('dialog', { name: 'Agendar tarefa' });
  const toastSaying = (text) => page.locator('.toast', { hasText: text }).last().waitFor();
  // Each step waits for its own toast: the earlier ones go first.
  const openEditor = async () => {
    await page.evaluate(() => document.querySelectorAll('.toast').forEach((t) => t.remove()));
    await page.click('#t_agendar');
    await editor().waitFor();
  };
  const schedule = () => editor().getByRole('button', { name: 'Agendar', exact: true }).click();
  const stepRows = () => editor().locator('.sched-step');

  it('saves a suggestion for the whole room with "{min}" spelled out', async () => {
    await setStored([]);
    await openEditor();
    await editor().getByRole('button', { name: '5 minutos para acabar' }).click();
    await schedule();
    await toastSaying('Tarefa agendada');
    const [entry] = await stored();
    assert.match(entry.id, /^[0-9a-z]{8}$/);
    assert.deepEqual({ ...entry, id: 'x' }, {
      id: 'x', name: '5 minutos para acabar', kind: 'once', at: NOW_S + 300, targets: [], skip: [], created: NOW_S,
      steps: [
        { off: -5, act: 'msg', text: 'Faltam 5 minutos para a aula acabar. Salve seu trabalho.' },
        { off: -2, act: 'msg', text: 'Faltam 2 minutos! Feche tudo e salve, ou você vai perder o que não estiver salvo.' },
        { off: 0, act: 'msg', text: 'Sua aula acabou. Fechando as janelas…' },
        { off: 0, act: 'closewin', text: '' },
      ],
    });
  });

  it('drops the steps already past when the routine comes sooner than they do', async () => {
    await setStored([]);
    await openEditor();
    await editor().getByRole('button', { name: 'Desligar em…' }).click();
    await editor().getByLabel('Minutos').fill('3');
    await schedule();
    await toastSaying('Tarefa agendada');
    const [entry] = await stored();
    assert.equal(entry.at, NOW_S + 180);
    assert.deepEqual(entry.steps, [
      { off: -1, act: 'msg', text: 'Os computadores serão desligados em 1 minuto! Salve agora.' },
      { off: 0, act: 'shutdown', text: '' },
    ]);
  });

  it('builds a routine by hand for the ticked notebooks only, after the ones already saved', async () => {
    const earlier = { id: 'antiga01', name: 'Antiga', kind: 'daily', time: '08:00', steps: [{ off: 0, act: 'mute', text: '' }], cor: 'azul' };
    await setStored([earlier]);
    await room.card(nb).locator('.pick input').check();
    await openEditor();
    await editor().getByLabel('Nome da tarefa').fill('Abrir a aula');
    await editor().getByLabel('Quando', { exact: true }).selectOption('days');
    await editor().getByLabel('Horário').fill('07:30');
    await editor().getByRole('checkbox', { name: 'Seg' }).uncheck();
    await editor().getByRole('checkbox', { name: 'Sáb' }).check();
    await editor().getByRole('button', { name: '+ Adicionar etapa' }).click();
    await stepRows().last().getByLabel('O que fazer').selectOption('url');
    await stepRows().last().getByLabel('Texto da etapa').fill('https://escola.example/aula');
    await editor().getByRole('radio', { name: 'Só os 1 marcado(s) agora' }).check();
    await schedule();
    await toastSaying('Tarefa agendada');
    const [kept, entry] = await stored();
    assert.deepEqual(kept, earlier);
    assert.deepEqual({ ...entry, id: 'x' }, {
      id: 'x', name: 'Abrir a aula', kind: 'days', time: '07:30', days: [2, 3, 4, 5, 6],
      steps: [{ off: 0, act: 'url', text: 'https://escola.example/aula' }], targets: [nb.id], skip: [], created: NOW_S,
    });
    await room.card(nb).locator('.pick input').uncheck();
  });

  it('refuses what cannot run and saves nothing', async () => {
    await setStored([]);
    const refusals = [
      ['Adicione ao menos uma etapa', async () => {}],
      ['Falta preencher uma etapa', async () => {
        await editor().getByRole('button', { name: '+ Adicionar etapa' }).click();
      }],
      ['Esse horário já passou hoje', async () => {
        await editor().getByRole('button', { name: 'Fechar janelas em…' }).click();
        await editor().getByLabel('Quando', { exact: true }).selectOption('today');
        await editor().getByLabel('Horário').fill('09:59');
      }],
      ['Todas as etapas já ficaram no passado', async () => {
        await editor().getByRole('button', { name: '+ Adicionar etapa' }).click();
        await stepRows().last().getByLabel('Momento da etapa').selectOption('-10');
        await stepRows().last().getByLabel('O que fazer').selectOption('block');
        await editor().getByLabel('Minutos').fill('2');
      }],
    ];
    for (const [refusal, fill] of refusals) {
      await openEditor();
      await fill();
      await schedule();
      await toastSaying(refusal);
      assert.equal(await editor().isVisible(), true, refusal);
      await page.keyboard.press('Escape');
    }
    assert.deepEqual(await stored(), []);
  });

  it('lists each routine with its timing and next run, skips today and deletes', async () => {
    const entry = (name, fields) => ({ id: name.slice(0, 8), name, steps: [{ off: -5, act: 'msg', text: 'a' }, { off: 0, act: 'closewin', text: '' }], targets: [], skip: [], ...fields });
    await setStored([
      entry('Fim de aula', { kind: 'weekdays', time: '09:15' }),
      entry('Fim da tarde', { kind: 'daily', time: '18:00' }),
      entry('Segundas e quartas', { kind: 'days', days: [3, 1], time: '08:00', targets: [nb.id] }),
      entry('Agora há pouco', { kind: 'once', at: NOW_S + 600 }),
      entry('Ontem', { kind: 'once', at: NOW_S - 2 * 3600 }),
    ]);
    await page.click('#t_agenda');
    const list = page.getByRole('dialog', { name: 'Tarefas agendadas' });
    await list.waitFor();
    const item = (name) => list.locator('.sched-item', { hasText: name });
    const texts = async (name) => (await item(name).locator('.sched-text > *').allTextContents()).slice(1);
    assert.deepEqual(await texts('Fim de aula'), ['Segunda a sexta às 09:15', '5 min antes: Aviso em tela cheia · Na hora: Fechar janelas',
      'Todos os notebooks', 'Próxima vez: Qua 11/03 às 09:15']);
    assert.deepEqual((await texts('Fim da tarde'))[3], 'Próxima vez: hoje às 18:00');
    assert.deepEqual(await texts('Segundas e quartas'), ['Seg, Qua às 08:00', '5 min antes: Aviso em tela cheia · Na hora: Fechar janelas',
      'Só PC-AGENDA', 'Próxima vez: Qua 11/03 às 08:00']);
    assert.deepEqual((await texts('Agora há pouco'))[0], 'Hoje às 10:10');
    assert.equal(await item('Agora há pouco').getByRole('button', { name: 'Pular hoje' }).count(), 0);
    assert.equal(await item('Ontem').count(), 0);
    assert.deepEqual((await stored()).map((e) => e.name), ['Fim de aula', 'Fim da tarde', 'Segundas e quartas', 'Agora há pouco']);

    await item('Fim da tarde').getByRole('button', { name: 'Pular hoje' }).click();
    await item('Fim da tarde').getByText('Próxima vez: Qua 11/03 às 18:00').waitFor();
    assert.deepEqual((await stored())[1].skip, ['2026-03-10']);
    await item('Agora há pouco').getByRole('button', { name: 'Excluir' }).click();
    await item('Agora há pouco').waitFor({ state: 'detached' });
    assert.deepEqual((await stored()).map((e) => e.name), ['Fim de aula', 'Fim da tarde', 'Segundas e quartas']);
  });
});
