'use strict';
// The right-click menu: every tool for one notebook or for the current target, and for an offline
// notebook what capabilities register for one (forgetting it, say).

function menuOpen() {
  return !$('#menu').hidden;
}

function closeMenu() {
  setHidden($('#menu'), true);
}

// entries: {label, icon, danger, run} | {label, icon, href} (opens in a new tab) | {group: label} | '-'
function openMenu(x, y, title, entries) {
  const menu = $('#menu');
  menu.replaceChildren(el('div', { class: 'menu-title', text: title }), ...entries.map(menuEntry));
  menu.hidden = false;
  const { width, height } = menu.getBoundingClientRect();
  menu.style.left = `${Math.max(4, Math.min(x, innerWidth - width - 4))}px`;
  menu.style.top = `${Math.max(4, Math.min(y, innerHeight - height - 4))}px`;
  menu.querySelector('[role="menuitem"]')?.focus();
}

function menuEntry(entry) {
  if (entry === '-') return el('hr');
  if (entry.group) return el('div', { class: 'menu-group', text: entry.group });
  if (entry.href) {
    return el('a', { role: 'menuitem', href: entry.href, target: '_blank', rel: 'noopener', onclick: closeMenu },
      icoEl(entry.icon), entry.label);
  }
  return el('button', {
    type: 'button', role: 'menuitem', class: entry.danger ? 'danger' : '',
    onclick: () => { closeMenu(); entry.run(); },
  }, icoEl(entry.icon), entry.label);
}

// Every tool of every tab, grouped by tab; with `ids` the tools act on those notebooks only.
function toolEntries(ids) {
  const entries = [];
  for (const [key] of tabsWithTools()) {
    entries.push({ group: tabLabel(key) });
    for (const t of TOOLS[key]) {
      if (t === '-') entries.push('-');
      else entries.push({ label: t.label, icon: t.icon, danger: t.danger, run: ids ? () => withTarget(ids, t.fn) : t.fn });
    }
  }
  return entries;
}

// Each gives the menu entry for an offline notebook's identifier ({label, icon, danger, run}).
const OFFLINE_ENTRIES = [];
const registerOfflineMenuEntry = (entry) => OFFLINE_ENTRIES.push(entry);

function openCardMenu(id, x, y) {
  const v = agentById(id);
  openMenu(x, y, nameOf(v), v.online ? toolEntries([id]) : OFFLINE_ENTRIES.map((entry) => entry(id)));
}

function openGridMenu(x, y) {
  const n = targetIds().length;
  const title = selected.size ? `Ações para ${n} selecionado(s)` : `Ações para todos online (${n})`;
  openMenu(x, y, title, toolEntries(null));
}

// Where a right click keeps its own meaning: the toolbar, the cards, the overlays, and text fields
// (the browser's menu pastes there).
const OWN_RIGHT_CLICK = '#toolbar, .card, #live, #menu, #modal, #toasts, input, textarea, select, [contenteditable]';

// A right click anywhere else below the toolbar opens the actions for the current target.
function onBackgroundRightClick(e) {
  if (!(e.target instanceof Element) || e.target.closest(OWN_RIGHT_CLICK)) return;
  e.preventDefault();
  openGridMenu(e.clientX, e.clientY);
}

function initMenu() {
  document.addEventListener('contextmenu', onBackgroundRightClick);
  document.addEventListener('mousedown', (e) => {
    if (menuOpen() && !$('#menu').contains(e.target)) closeMenu();
  });
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && menuOpen()) {
      e.stopImmediatePropagation();
      closeMenu();
    }
  }, true);
  window.addEventListener('blur', closeMenu);
  window.addEventListener('resize', closeMenu);
}
