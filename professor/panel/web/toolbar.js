'use strict';
// The tabbed toolbar: the layout's tabs, the tools capabilities register, and their rendering. A
// tab shows only the tools registered for it; a tab without tools is not shown.

// Tab -> its tools in the layout's order, with '-' before a tool that starts a group; id -> short
// label. Filled by each capability's script through registerTool.
const TOOLS = {};
const SHORT = {};
const registeredTools = {};

// The help menu of the tab row: {label, icon, run} entries capabilities add.
const HELP_ENTRIES = [];
function registerHelpEntry(entry) {
  HELP_ENTRIES.push(entry);
}

const tool = (id, icon, label, tip, fn, { danger = false, short = null, startsGroup = false } = {}) =>
  ({ id, icon, label, tip, fn, danger, short, startsGroup });

// A capability's tool, placed within its tab where the layout names it.
function registerTool(tab, t) {
  const list = placeIn((registeredTools[tab] ??= []), LAYOUT.tools?.[tab], t);
  TOOLS[tab] = list.flatMap((each, i) => (each.startsGroup && i > 0 ? ['-', each] : [each]));
  if (t.short) SHORT[t.id] = t.short;
}

const tabLabel = (key) => LAYOUT.tabs.find(([k]) => k === key)?.[1] ?? key;
const tabsWithTools = () => LAYOUT.tabs.filter(([key]) => (TOOLS[key] ?? []).some((t) => t !== '-'));

function activeTab() {
  const stored = store.get('tab', 'aula');
  return tabsWithTools().some(([key]) => key === stored) ? stored : 'aula';
}

function toolButton(t) {
  return el('button', {
    id: `t_${t.id}`, type: 'button', class: `tool${t.danger ? ' danger' : ''}`, 'data-tip': t.tip,
    onclick: (e) => { e.currentTarget.blur(); t.fn(); },
  }, icoEl(t.icon), el('span', { text: SHORT[t.id] ?? t.label }));
}

function renderTools() {
  const current = activeTab();
  const tabs = tabsWithTools().map(([key]) => el('button', {
    type: 'button', class: 'tab', role: 'tab', 'aria-selected': String(key === current), text: tabLabel(key),
    onclick: () => chooseTab(key),
  }));
  const logo = el('span', { class: 'logo' }, icoEl('logo'), 'Tavelo');
  const search = el('button', {
    id: 't_busca', type: 'button', class: 'search-btn', 'aria-label': 'Buscar notebook',
    'data-tip': 'Buscar notebook|Mostra só os notebooks com o nome, usuário ou IP digitado.', onclick: toggleSearch,
  }, icoEl('search'));
  $('#tabsRow').replaceChildren(logo, ...tabs, helpButton(), search);
  $('#toolsRow').replaceChildren(...TOOLS[current].filter((t) => t !== '-').map(toolButton));
}

function helpButton() {
  if (!HELP_ENTRIES.length) return null;
  return el('button', {
    id: 't_ajuda', type: 'button', class: 'search-btn', 'aria-label': 'Ajuda', 'aria-haspopup': 'menu',
    'data-tip': 'Ajuda|Perguntas e respostas sobre o Tavelo, e relatar um problema ao suporte.',
    onclick: (e) => {
      const { left, bottom } = e.currentTarget.getBoundingClientRect();
      openMenu(left, bottom + 4, 'Ajuda', HELP_ENTRIES);
    },
  }, icoEl('help'));
}

function chooseTab(key) {
  if (key === activeTab()) {
    $('#toolsRow').hidden = !$('#toolsRow').hidden;
    return;
  }
  store.set('tab', key);
  $('#toolsRow').hidden = false;
  renderTools();
}

function toggleSearch() {
  const field = $('#search');
  field.hidden = !field.hidden;
  if (field.hidden) {
    field.value = '';
    setQuery('');
  } else {
    field.focus();
  }
}

async function sendReport(c, what) {
  report(await cmd(c), what);
}

let toolsResizeTimer = 0;
window.addEventListener('resize', () => {
  clearTimeout(toolsResizeTimer);
  toolsResizeTimer = setTimeout(renderTools, 150);
});
