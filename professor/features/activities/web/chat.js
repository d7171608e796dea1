'use strict';
// The chats: a conversation with one student at a time, the unread badge on the card and the
// notice of a new line.

registerTool('turma', tool('conversas', 'message', 'Conversas', 'Conversas|Troca mensagens com um aluno, sem atravessar a sala.', openChats,
  { short: 'Conversas' }));
registerBadge('chat', (v) => v.chatNovo > 0 && { cls: 'chat', text: `${v.chatNovo}`, tip: 'Chat|Mensagens novas do aluno.' });
registerDemo({ fields: () => ({ chatNovo: 0 }) });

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
      }, el('strong', { text: r.nome || r.notebook, translate: 'no' }), r.novas > 0 ? el('span', { class: 'badge chat', text: String(r.novas) }) : null,
      el('span', { class: 'muted', translate: 'no', text: ` ${[...r.ultima].slice(0, 90).join('')} · ${hourMinute(r.em)}` })));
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
        el('span', { text: m.texto, translate: 'no' }), el('small', { class: 'muted', text: ` ${hourMinute(m.em)}` })));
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
