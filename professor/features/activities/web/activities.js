'use strict';
// Classroom activities with the students: the "Turma" tab with the roll call, the poll and the
// chats. Everything a student typed enters the page as text (el(), textContent), never as HTML.

TABS.splice(1, 0, ['turma', 'Turma']);
registerTool('turma', 10, tool('chamada', 'list', 'Chamada', 'Chamada|Pede o nome aos alunos e mostra quem respondeu hoje.', openRollCall,
  { short: 'Chamada' }));
registerTool('turma', 20, tool('enquete', 'check', 'Enquete', 'Enquete|Uma pergunta rápida com até seis respostas, e o resultado na hora.', openPoll,
  { short: 'Enquete' }));
registerTool('turma', 30, tool('conversas', 'message', 'Conversas', 'Conversas|Troca mensagens com um aluno, sem atravessar a sala.', openChats,
  { short: 'Conversas' }));
registerBadge(10, (v) => v.chatNovo > 0 && { cls: 'chat', text: `${v.chatNovo}`, tip: 'Chat|Mensagens novas do aluno.' });

// ---- helpers shared by the activity dialogs ----

// POSTs JSON; on a failure tells the teacher with the console's text and resolves null.
async function activityPost(path, body) {
  try {
    const res = await fetch(path, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
    const text = await res.text();
    if (!res.ok) {
      toast('Não foi possível', { kind: 'warn', text: text.startsWith('{') ? '' : text });
      return null;
    }
    return JSON.parse(text);
  } catch (err) {
    toast('Não foi possível', { kind: 'warn', text: err.message });
    return null;
  }
}

function warnOutdated(reply) {
  if (reply?.antigos > 0) {
    toast('Notebooks desatualizados', {
      kind: 'warn', ms: 12000,
      text: `${reply.antigos} notebook(s) com versão antiga não receberam. Atualize o programa deles.`,
    });
  }
}

// The target's online notebooks, or null after telling the teacher there are none.
function activityTarget() {
  const ids = targetIds();
  if (!ids.length) {
    warnNoTarget();
    return null;
  }
  return ids;
}

const hourMinute = (unixSeconds) => (unixSeconds
  ? new Date(unixSeconds * 1000).toLocaleTimeString('pt-BR', { hour: '2-digit', minute: '2-digit' }) : '');

// A spreadsheet cell that a spreadsheet program will not run as a formula.
function csvCell(value) {
  let text = String(value ?? '');
  if (/^[=+\-@\t\r]/.test(text)) text = `'${text}`;
  return `"${text.replaceAll('"', '""')}"`;
}

function downloadCsv(name, rows) {
  const text = `\ufeff${rows.map((row) => row.map(csvCell).join(';')).join('\r\n')}\r\n`;
  const url = URL.createObjectURL(new Blob([text], { type: 'text/csv;charset=utf-8' }));
  const day = new Date();
  const stamp = `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`;
  download(url, `${name}-${stamp}.csv`);
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// A table of rows made of texts (or nodes); headers first.
function textTable(headers, rows) {
  return el('table', {}, el('thead', {}, el('tr', {}, ...headers.map((h) => el('th', { text: h })))),
    el('tbody', {}, ...rows.map((cells) => el('tr', {}, ...cells.map((c) => el('td', {}, c instanceof Node ? c : String(c ?? '')))))));
}

// An activity's dialog: a title, an explanation, a body refreshed every `everyMs` from
// `refresh()` (which returns the nodes to show) and a row of buttons. The refresh stops when the
// dialog closes; the body is replaced only when what it shows changed.
function activityDialog({ id, title, desc = '', icon = null, wide = false, buttons = [], refresh = null, everyMs = 2000, footer = null }) {
  const body = el('div', { class: 'results activity-body' });
  const dialog = el('div', { class: `dialog${wide ? ' wide' : ''}`, role: 'dialog', 'aria-modal': 'true', 'aria-label': title, 'data-activity': id },
    ...dialogHeader(title, desc, icon), body, footer, el('div', { class: 'actions' }, ...buttons));
  let last = null;
  let timer = 0;
  const tick = async () => {
    try {
      const nodes = await refresh();
      const probe = el('div', {}, ...nodes);
      if (probe.innerHTML !== last) {
        last = probe.innerHTML;
        body.replaceChildren(...probe.childNodes);
      }
    } catch {
      // the next tick tries again
    }
  };
  if (refresh) {
    tick();
    timer = setInterval(tick, everyMs);
  }
  const closed = showModal(dialog).finally(() => clearInterval(timer));
  dialog.refresh = tick;
  dialog.closed = closed;
  return dialog;
}

const button = (text, onclick, cls = '') => el('button', { type: 'button', class: cls, text, onclick });

// ---- roll call ----

async function openRollCall() {
  let rows = [];
  const ask = async () => {
    const ids = activityTarget();
    if (!ids) return;
    const reply = await activityPost('/api/chamada', { ids });
    if (!reply) return;
    toast('Pedido enviado', { kind: 'ok', text: 'Aguardando os alunos digitarem o nome.' });
    warnOutdated(reply);
  };
  const end = async () => {
    if (!await confirmBox('Encerrar a chamada?', 'Apaga os nomes informados hoje. Exporte a planilha antes, se precisar.',
      { button: 'Encerrar', danger: true })) return;
    if (await activityPost('/api/chamada', { fim: true })) toast('Chamada encerrada', { kind: 'ok' });
  };
  const exportRows = () => downloadCsv('chamada', [['Notebook', 'Nome', 'Turma ou número', 'Hora', 'Ligado'],
    ...rows.map((r) => [r.notebook, r.nome, r.turma, hourMinute(r.em), r.online ? 'sim' : 'não'])]);
  return activityDialog({
    id: 'chamada', title: 'Chamada', icon: 'list',
    desc: 'Peça o nome aos alunos. O nome aparece no cartão do notebook hoje e fica só neste computador.',
    buttons: [button('Exportar planilha', exportRows), button('Encerrar chamada', end, 'danger'),
      button('Fechar', () => closeOpenDialog?.(null)), button('Pedir identificação', ask, 'primary')],
    refresh: async () => {
      rows = (await getJson('/api/chamada')).itens ?? [];
      if (!rows.length) return [el('p', { text: 'Nenhum notebook ligado.' })];
      const named = rows.filter((r) => r.nome).length;
      return [el('p', { text: `Identificados: ${named} de ${rows.length}` }),
        textTable(['Notebook', 'Nome', 'Turma ou número', 'Hora'], rows.map((r) => [r.notebook,
          r.nome ? el('strong', { text: r.nome }) : el('span', { class: 'muted', text: 'sem resposta' }), r.turma, hourMinute(r.em)]))];
    },
  });
}

// ---- poll ----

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
      return [el('h3', { text: poll.pergunta }),
        el('p', {}, `Respostas: ${answered} de ${poll.total}`, poll.aberta ? null : el('span', { class: 'badge', text: 'encerrada' })),
        ...poll.opcoes.map((option, i) => el('div', { class: 'poll-option' }, el('span', { text: `${option} — ${poll.votos[i]}` }),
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

// ---- chat ----

// The student's name of today or the notebook's, for titles and alerts.
function whoIs(id) {
  const v = agentById(id);
  return v.ident || nameOf(v);
}

// The one notebook the teacher chose (a right click, or a single selected card), else null.
function chosenNotebook() {
  if (targetOverride?.length === 1) return targetOverride[0];
  return selected.size === 1 ? [...selected][0] : null;
}

function openChats() {
  const id = chosenNotebook();
  if (id) return openConversation(id);
  return activityDialog({
    id: 'conversas', title: 'Conversas', icon: 'message', desc: 'As conversas com os alunos, a mais recente primeiro.',
    buttons: [button('Fechar', () => closeOpenDialog?.(null), 'primary')],
    refresh: async () => {
      const rows = ((await getJson('/api/chat')).conversas ?? []).sort((a, b) => b.em - a.em);
      if (!rows.length) return [el('p', { text: 'Nenhuma conversa ainda. Clique com o botão direito num notebook para escrever ao aluno.' })];
      return rows.map((r) => el('div', {
        class: 'chat-row', role: 'button', tabindex: '0', 'data-id': r.id,
      }, el('strong', { text: r.nome || r.notebook }), r.novas > 0 ? el('span', { class: 'badge chat', text: String(r.novas) }) : null,
      el('span', { class: 'muted', text: ` ${[...r.ultima].slice(0, 90).join('')} · ${hourMinute(r.em)}` })));
    },
  });
}

// Rows of the list are rebuilt on refresh: one listener on the modal layer opens them.
document.addEventListener('click', (e) => {
  const row = e.target.closest?.('.dialog[data-activity="conversas"] .chat-row');
  if (row) openConversation(row.dataset.id);
});
document.addEventListener('keydown', (e) => {
  const row = e.key === 'Enter' && e.target.closest?.('.dialog[data-activity="conversas"] .chat-row');
  if (row) openConversation(row.dataset.id);
});

function openConversation(id) {
  const v = agentById(id);
  const input = el('input', { type: 'text', maxlength: '400', placeholder: 'Escreva e aperte Enter', 'aria-label': 'Mensagem' });
  let lastCount = -1;
  const sendLine = async () => {
    const texto = input.value.trim();
    if (!texto) return;
    if (await activityPost('/api/chat', { id, texto })) {
      input.value = '';
      dialog.refresh();
    }
    input.focus();
  };
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') sendLine();
  });
  const erase = async () => {
    if (await activityPost('/api/chat', { id, fim: true })) closeOpenDialog?.(null);
  };
  const dialog = activityDialog({
    id: 'conversa', title: 'Conversa', icon: 'message', everyMs: 1500,
    desc: v.ident ? `${v.ident} · ${nameOf(v)}` : nameOf(v),
    footer: el('div', { class: 'chat-send' }, input, button('Enviar', sendLine, 'primary')),
    buttons: [button('Apagar conversa', erase, 'danger'), button('Fechar', () => closeOpenDialog?.(null))],
    refresh: async () => {
      const lines = (await getJson(`/api/chat?id=${encodeURIComponent(id)}`)).mensagens ?? [];
      if (lines.length !== lastCount) {
        lastCount = lines.length;
        setTimeout(() => { const box = dialog.querySelector('.activity-body'); box.scrollTop = box.scrollHeight; });
      }
      if (!lines.length) return [el('p', { text: 'Sem mensagens. O que você escrever abre uma janela no notebook do aluno.' })];
      return lines.map((m) => el('div', { class: `chat-line ${m.de === 'professor' ? 'mine' : 'theirs'}` },
        el('span', { text: m.texto }), el('small', { class: 'muted', text: ` ${hourMinute(m.em)}` })));
    },
  });
  input.focus();
  return dialog;
}

// A new line from a student: a beep and a notice, unless that conversation is already open.
const seenUnread = new Map();
setInterval(() => {
  if (DEMO) return;
  const open = !!document.querySelector('.dialog[data-activity="conversa"]');
  for (const v of agents) {
    const before = seenUnread.get(v.id) ?? 0;
    seenUnread.set(v.id, v.chatNovo ?? 0);
    if ((v.chatNovo ?? 0) <= before || open) continue;
    beep();
    toast(`Mensagem de ${whoIs(v.id)}`, { kind: 'info', ms: 20000, link: { text: 'Abrir', onClick: () => openConversation(v.id) } });
  }
}, 1500);

// The unread badge on a card opens the conversation, before the card's own click.
document.addEventListener('click', (e) => {
  const badge = e.target.closest?.('#grid .badge.chat');
  if (!badge) return;
  e.stopPropagation();
  openConversation(badge.closest('.card').dataset.id);
}, true);

registerDemo({ get: { '/api/chamada': () => ({ itens: demoRoom().filter((v) => v.online).map((v) => ({ id: v.id, notebook: v.name, nome: '', turma: '', em: 0, online: true })) }) } });
