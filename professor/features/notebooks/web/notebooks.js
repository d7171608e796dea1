'use strict';
// The notebook itself on its card: offline, agent out of date, student with administrator
// rights, a Windows edition where some locks do not work; renaming it, and forgetting one that is
// offline.

registerCardTag('offline', (v) => !v.online && { text: 'Offline', cls: 'bad' }, { offlineToo: true });
registerCardTag('outdated', (v) => v.outdated && { text: 'Atualizar agente', cls: 'warn', tip: `Agente desatualizado|Versão ${v.ver || 'desconhecida'}.` });
registerCardTag('studentAdmin', (v) => v.stuAdmin && { text: 'Aluno é admin', cls: 'warn', tip: 'Aluno é administrador|Com essa conta o aluno pode desfazer travas.' });
registerCardTag('homeEdition', (v) => /^core/i.test(v.ed || '') && { text: 'Windows Home', cls: 'warn', tip: 'Windows Home|Algumas travas não funcionam nesta edição.' });

// The demonstration's notebooks: one on Wi-Fi, one with an older agent.
registerDemo({
  fields: (v, index) => {
    const ver = index === 6 ? '1.31' : '1.33';
    return { ed: 'Windows 11 Education', stuAdmin: false, via: index === 3 ? 'Wi-Fi' : 'Ethernet', ver, outdated: v.online && ver !== '1.33' };
  },
});

registerCardPiece('name', (id) => ({
  node: el('button', {
    class: 'rename', type: 'button', 'aria-label': 'Renomear', 'data-tip': 'Renomear|O nome que o painel mostra para este notebook.',
    onclick: () => renameAgent(id),
  }, icoEl('pencil')),
}));
registerOfflineMenuEntry((id) => ({ label: 'Excluir do painel', icon: 'trash', danger: true, run: () => forgetAgent(id) }));
registerDemo({
  post: {
    '/api/rename': (body) => {
      const v = demoRoom().find((a) => a.id === body.id);
      if (v) Object.assign(v, { alias: body.name, name: body.name || v.host });
    },
  },
});

async function renameAgent(id) {
  const v = agentById(id);
  const text = await askText('Renomear notebook', `Nome no Windows: ${v.host || '—'}. Deixe vazio para voltar a ele.`,
    { value: v.alias || v.host || '', buttons: [['ok', 'Salvar']], icon: 'pencil' });
  if (text === null) return;
  const name = text.trim() === v.host ? '' : text.trim();
  try {
    await api('/api/rename', { id, name });
  } catch (err) {
    toast('Não foi possível renomear', { kind: 'bad', text: err.message });
  }
  refresh();
}

async function forgetAgent(id) {
  const v = agentById(id);
  const ok = await confirmBox('Excluir do painel?', `${nameOf(v)} está offline. Ele some da lista; se ligar de novo, volta sozinho.`,
    { button: 'Excluir', danger: true, icon: 'trash' });
  if (!ok) return;
  try {
    await api('/api/forget', { id });
    toast('Excluído do painel', { kind: 'ok' });
  } catch (err) {
    toast('Não foi possível excluir', { kind: 'bad', text: err.message });
  }
  refresh();
}
