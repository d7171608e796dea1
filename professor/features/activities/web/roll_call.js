'use strict';
// The roll call: the students type their name and class, which the cards show for the day.

registerTool('turma', tool('chamada', 'list', 'Chamada', 'Chamada|Pede o nome aos alunos e mostra quem respondeu hoje.', openRollCall,
  { short: 'Chamada' }));
registerCardTitle((v) => v.ident && { name: v.ident, sub: v.turma ? `${nameOf(v)} · ${v.turma}` : nameOf(v) });
registerSearchText((v) => [v.ident, v.turma]);
registerDemo({
  fields: () => ({ ident: '', turma: '' }),
  get: { '/api/chamada': () => ({ itens: demoRoom().filter((v) => v.online).map((v) => ({ id: v.id, notebook: v.name, nome: '', turma: '', em: 0, online: true })) }) },
});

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
          r.nome ? el('strong', { text: r.nome, translate: 'no' }) : el('span', { class: 'muted', text: 'sem resposta' }), r.turma, hourMinute(r.em)]))];
    },
  });
}
