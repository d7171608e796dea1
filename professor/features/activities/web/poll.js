'use strict';
// The poll: a quick question with up to six answers, and the result as the students answer.

registerTool('turma', tool('enquete', 'check', 'Enquete', 'Enquete|Uma pergunta rápida com até seis respostas, e o resultado na hora.', openPoll,
  { short: 'Enquete' }));

const POLL_TEMPLATES = [['Sim, Não, Dúvida', ['Sim', 'Não', 'Dúvida']], ['A, B, C, D', ['A', 'B', 'C', 'D']],
  ['Entendi?', ['Entendi', 'Mais ou menos', 'Não entendi']]];

async function openPoll() {
  let last = null;
  try {
    last = await getJson('/api/enquete');
  } catch {
    // no results to show: the creation form is enough
  }
  if (last?.aberta) return openPollResults();
  return openPollForm(!!last?.id);
}

function openPollForm(hasPrevious) {
  const question = el('input', { type: 'text', maxlength: '300', placeholder: 'Pergunta', 'aria-label': 'Pergunta' });
  const options = el('textarea', { 'aria-label': 'Opções' });
  options.value = POLL_TEMPLATES[0][1].join('\n');
  const templates = el('div', { class: 'presets' }, ...POLL_TEMPLATES.map(([label, list]) => button(label, () => { options.value = list.join('\n'); })));
  const send = async () => {
    const ids = activityTarget();
    if (!ids) return;
    const reply = await activityPost('/api/enquete', { pergunta: question.value, opcoes: options.value.split('\n'), ids });
    if (!reply) return;
    warnOutdated(reply);
    openPollResults();
  };
  const dialog = activityDialog({
    id: 'enquete-nova', title: 'Enquete', icon: 'check', desc: 'Uma resposta por linha, de 2 a 6.',
    footer: el('div', {}, question, options, templates),
    buttons: [hasPrevious ? button('Ver a última', openPollResults) : null, button('Fechar', () => closeOpenDialog?.(null)),
      button('Enviar enquete', send, 'primary')].filter(Boolean),
  });
  question.focus();
  return dialog;
}

function openPollResults() {
  let poll = null;
  const endPoll = () => activityPost('/api/enquete', { fim: true });
  const endButton = button('Encerrar', async () => { if (await endPoll()) dialog.refresh(); });
  const exportPoll = () => poll && downloadCsv('enquete', [['Pergunta', poll.pergunta], ['Aluno ou notebook', 'Resposta'],
    ...poll.respostas.map((r) => [r.quem, poll.opcoes[r.opcao]]), ...poll.faltam.map((who) => [who, '(sem resposta)'])]);
  const dialog = activityDialog({
    id: 'enquete', title: 'Enquete', icon: 'check', everyMs: 1500,
    buttons: [button('Exportar planilha', exportPoll), endButton,
      button('Nova enquete', async () => { await endPoll(); closeOpenDialog?.(null); openPollForm(true); }),
      button('Fechar', () => closeOpenDialog?.(null), 'primary')],
    refresh: async () => {
      poll = await getJson('/api/enquete');
      if (!poll.id) return [el('p', { text: 'Nenhuma enquete ainda.' })];
      setHidden(endButton, !poll.aberta);
      const answered = poll.respostas.length;
      const most = Math.max(1, ...poll.votos);
      return [el('h3', { text: poll.pergunta, translate: 'no' }),
        el('p', {}, `Respostas: ${answered} de ${poll.total}`, poll.aberta ? null : el('span', { class: 'badge', text: 'encerrada' })),
        ...poll.opcoes.map((option, i) => el('div', { class: 'poll-option' }, el('span', { text: `${option} — ${poll.votos[i]}`, translate: 'no' }),
          el('div', { class: 'poll-bar', 'data-pct': String(Math.round((poll.votos[i] * 100) / most)) }))),
        textTable(['Quem', 'Resposta'], poll.respostas.map((r) => [r.quem, poll.opcoes[r.opcao]])),
        el('p', { text: `Faltam: ${poll.faltam.join(', ')}` })];
    },
  });
  // Bar lengths go through the style object: the page's policy refuses style attributes.
  new MutationObserver(() => dialog.querySelectorAll('.poll-bar').forEach((bar) => { bar.style.width = `${bar.dataset.pct}%`; }))
    .observe(dialog, { childList: true, subtree: true });
  return dialog;
}
