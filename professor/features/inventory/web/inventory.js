'use strict';
// Inventory: each notebook's maker, model, processor, memory, disk, battery, Windows and
// programs, as the notebooks reported them, with spreadsheets for the school's technicians.

const { activityDialog, activityPost, activityTarget, button, downloadCsv, textTable, warnOutdated } = borrow('activities');

registerTool('manut', tool('inventario', 'monitor', 'Inventário', 'Inventário|Fabricante, modelo, memória, disco, bateria e programas de cada notebook.', openInventory,
  { short: 'Inventário' }));
registerDemo({ get: { '/api/inventario': () => ({ itens: [] }) } });

const INVENTORY_COLUMNS = [['Fabricante', 'fabricante'], ['Modelo', 'modelo'], ['Número de série', 'serie'], ['Processador', 'processador'],
  ['Memória (GB)', 'ramGB'], ['Disco (GB)', 'discoGB'], ['Livre (GB)', 'livreGB'], ['Bateria (%)', 'bateria'], ['Windows', 'windows']];

const programsOf = (row) => (Array.isArray(row.dados?.programas) ? row.dados.programas : []);
const field = (row, key) => (row.dados && typeof row.dados === 'object' ? row.dados[key] ?? '' : '');
const dateTime = (unixSeconds) => (unixSeconds ? new Date(unixSeconds * 1000).toLocaleString('pt-BR') : '');

function openInventory() {
  let rows = [];
  const collect = async () => {
    const ids = activityTarget();
    if (!ids) return;
    const reply = await activityPost('/api/inventario', { ids });
    if (!reply) return;
    toast('Coletando o inventário', { kind: 'info', text: 'Leva alguns segundos.' });
    warnOutdated(reply);
  };
  const exportNotebooks = () => downloadCsv('inventario', [['Notebook', ...INVENTORY_COLUMNS.map(([label]) => label), 'Programas', 'Atualizado'],
    ...rows.map((r) => [r.notebook, ...INVENTORY_COLUMNS.map(([, key]) => field(r, key)), programsOf(r).length, dateTime(r.em)])]);
  const exportPrograms = () => downloadCsv('programas', [['Notebook', 'Programa', 'Versão'],
    ...rows.flatMap((r) => programsOf(r).map((p) => [r.notebook, p?.n ?? '', p?.v ?? '']))]);
  return activityDialog({
    id: 'inventario', title: 'Inventário', icon: 'monitor', wide: true, everyMs: 2500,
    buttons: [button('Planilha dos notebooks', exportNotebooks), button('Planilha dos programas', exportPrograms),
      button('Fechar', () => closeOpenDialog?.(null)), button('Atualizar agora', collect, 'primary')],
    refresh: async () => {
      rows = (await getJson('/api/inventario')).itens ?? [];
      if (!rows.length) return [el('p', { text: 'Ainda não há dados. Clique em “Atualizar agora”.' })];
      return [textTable(['Notebook', 'Fabricante e modelo', 'Processador', 'Memória (GB)', 'Livre / disco (GB)', 'Bateria (%)', 'Programas'],
        rows.map((r) => {
          const battery = field(r, 'bateria');
          return [r.nome ? `${r.nome} (${r.notebook})` : r.notebook, `${field(r, 'fabricante')} ${field(r, 'modelo')}`.trim(),
            field(r, 'processador'), field(r, 'ramGB'), `${field(r, 'livreGB')} / ${field(r, 'discoGB')}`,
            battery === '' || battery === null ? '—' : el('span', { class: battery < 50 ? 'bad' : '', text: String(battery) }),
            el('button', { type: 'button', class: 'link', text: String(programsOf(r).length), 'data-id': r.id })];
        }))];
    },
  });
}

// A notebook's programs, from the row's count.
document.addEventListener('click', (e) => {
  const link = e.target.closest?.('.dialog[data-activity="inventario"] button.link[data-id]');
  if (!link) return;
  getJson('/api/inventario').then(({ itens }) => {
    const row = (itens ?? []).find((r) => r.id === link.dataset.id);
    if (!row) return;
    activityDialog({
      id: 'programas', title: `Programas de ${row.notebook}`, icon: 'monitor', wide: true,
      buttons: [button('Voltar', openInventory), button('Fechar', () => closeOpenDialog?.(null), 'primary')],
      refresh: async () => [textTable(['Programa', 'Versão'], programsOf(row).map((p) => [p?.n ?? '', p?.v ?? '']))],
      everyMs: 60000,
    });
  }).catch(() => toast('Inventário indisponível', { kind: 'bad' }));
});
