'use strict';
// The block screen: its tools, its badge, the card's button, the live view's button and what the
// demonstration does.

const { registerLiveButton } = borrow('screens');

registerTool('aula', tool('block', 'lock', 'Bloquear', 'Bloquear|Cobre a tela e trava mouse e teclado.', () => sendReport('block', 'Bloqueio enviado')));
registerTool('aula', tool('unblock', 'unlock', 'Desbloquear', 'Desbloquear|Libera a tela dos alunos.', () => sendReport('unblock', 'Desbloqueio enviado')));
registerBadge('blocked', (v) => v.blocked && { cls: 'blocked', text: 'Bloqueado' });
registerDemo({
  fields: (v, index) => ({ blocked: index === 2 }),
  effects: { block: (v) => { v.blocked = true; }, unblock: (v) => { v.blocked = false; } },
});

const blockCommand = (id) => (agentById(id).blocked ? 'unblock' : 'block');

// The card's button: blocks or unblocks that notebook alone.
registerCardPiece('thumb', (id) => {
  const node = el('button', { class: 'block-btn', type: 'button', onclick: (e) => { e.stopPropagation(); toggleBlock(id); } });
  return {
    node,
    update(v) {
      setHidden(node, !v.online);
      setText(node, v.blocked ? 'Desbloquear' : 'Bloquear');
    },
  };
});

async function toggleBlock(id) {
  const c = blockCommand(id);
  report(await withTarget([id], () => cmd(c)), c === 'block' ? 'Bloqueio enviado' : 'Desbloqueio enviado');
  refresh();
}

registerLiveButton({
  id: 'liveBlock', label: 'Bloquear',
  action: async (id) => report(await cmd(blockCommand(id)), 'Comando enviado'),
  update: (node, id) => setText(node, agentById(id).blocked ? 'Desbloquear' : 'Bloquear'),
});
