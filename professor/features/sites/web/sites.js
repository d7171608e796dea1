'use strict';
// Site blocking: the room's blocked-site list, releasing notebooks from it, and the card's globe
// for a released notebook.

registerTool('bloquear', tool('sites', 'globe', 'Sites bloqueados', 'Sites bloqueados|A lista de sites que nenhum notebook abre.', editSites,
  { short: 'Sites' }));
registerTool('bloquear', tool('sitesfree', 'unlock', 'Liberar sites (alvo)', 'Liberar sites|O alvo deixa de seguir a lista de sites bloqueados.', () => exemptSites(true),
  { short: 'Liberar sites', startsGroup: true }));
registerTool('bloquear', tool('siteson', 'lock', 'Reativar bloqueio (alvo)', 'Reativar bloqueio|O alvo volta a seguir a lista de sites bloqueados.', () => exemptSites(false),
  { short: 'Reativar' }));
registerCardTag('sitesFree', (v) => v.sitesFree && { icon: 'globe', tip: 'Sites liberados|Este notebook não segue a lista de sites bloqueados.' });
registerDemo({ fields: () => ({ sitesFree: false }), get: { '/api/sites': () => ({ list: ['jogos.example', 'redes.example'], exempt: [] }) } });

// What the teacher typed, as the bare host the notebooks block; null when it is not a site.
function normalizeSite(text) {
  const host = text.trim().toLowerCase()
    .replace(/^[a-z][a-z0-9+.-]*:\/\//, '')
    .split(/[/?#:]/)[0]
    .replace(/^\.+|\.+$/g, '');
  return host.includes('.') && !/\s/.test(host) ? host : null;
}

async function saveSites(list) {
  try {
    await api('/api/sites', { list });
    return true;
  } catch (err) {
    toast('Lista não salva', { kind: 'bad', text: err.message });
    return false;
  }
}

function siteRow(value, list, reopen) {
  const input = el('input', { type: 'text', placeholder: 'exemplo.com.br', autocomplete: 'off', 'aria-label': 'Site' });
  input.value = value;
  const save = async () => {
    const host = normalizeSite(input.value);
    if (!host) return toast('Digite um site válido', { kind: 'warn' });
    const next = list.filter((s) => s !== value && s !== host);
    if (value && list.includes(value)) next.splice(list.indexOf(value), 0, host);
    else next.push(host);
    if (await saveSites(next)) reopen(`${host} salvo`);
  };
  const clear = async () => {
    if (value && await saveSites(list.filter((s) => s !== value))) reopen(`${value} removido`);
    else if (!value) input.value = '';
  };
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') save();
  });
  return el('div', { class: 'siteRow' }, input,
    el('button', { type: 'button', text: 'Salvar', onclick: save }),
    el('button', { type: 'button', text: 'Limpar', onclick: clear }));
}

async function releaseAllSites(reopen) {
  if (!await confirmBox('Liberar todos', 'Todos os sites voltam a abrir em todos os notebooks.', { button: 'Liberar todos', danger: true, icon: 'globe' })) return;
  if (await saveSites([])) reopen('Todos os sites liberados');
}

async function editSites(message = '') {
  let list;
  try {
    list = (await getJson('/api/sites')).list ?? [];
  } catch (err) {
    return toast('Lista indisponível', { kind: 'bad', text: err.message });
  }
  if (message) toast(message, { kind: 'ok' });
  const reopen = (text) => editSites(text);
  const rows = el('div', { class: 'siteRows' }, ...(list.length ? list : ['']).map((s) => siteRow(s, list, reopen)));
  const dialog = el('div', { class: 'dialog', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Sites bloqueados' },
    ...dialogHeader('Sites bloqueados', 'Nenhum notebook abre estes sites, exceto os liberados.', 'globe'), rows,
    el('div', { class: 'actions' },
      el('button', { type: 'button', text: '+ Adicionar site', onclick: () => rows.append(siteRow('', list, reopen)) }),
      el('button', { type: 'button', class: 'danger', text: 'Liberar todos', onclick: () => releaseAllSites(reopen) }),
      el('button', { type: 'button', class: 'primary', text: 'Fechar', onclick: () => dialog.finish(null) })));
  showModal(dialog);
  rows.querySelector('input').focus();
}

async function exemptSites(on) {
  const ids = targetIds();
  if (!ids.length) return warnNoTarget();
  try {
    await api('/api/sites/exempt', { ids, on });
    toast(on ? 'Sites liberados para o alvo' : 'Bloqueio de sites reativado', { kind: 'ok' });
  } catch (err) {
    toast('Não foi possível', { kind: 'bad', text: err.message });
  }
}
