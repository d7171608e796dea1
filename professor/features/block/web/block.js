'use strict';
// The block screen: its tools, its badge, the card button and what the demonstration does.

registerTool('aula', 10, tool('block', 'lock', 'Bloquear', 'Bloquear|Cobre a tela e trava mouse e teclado.', () => sendReport('block', 'Bloqueio enviado')));
registerTool('aula', 20, tool('unblock', 'unlock', 'Desbloquear', 'Desbloquear|Libera a tela dos alunos.', () => sendReport('unblock', 'Desbloqueio enviado')));
registerBadge(30, (v) => v.blocked && { cls: 'blocked', text: 'Bloqueado' });
registerDemo({ effects: { block: (v) => { v.blocked = true; }, unblock: (v) => { v.blocked = false; } } });

async function toggleBlock(id) {
  const c = agentById(id).blocked ? 'unblock' : 'block';
  report(await withTarget([id], () => cmd(c)), c === 'block' ? 'Bloqueio enviado' : 'Desbloqueio enviado');
  refresh();
}
