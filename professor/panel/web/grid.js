'use strict';
// The grid: the once-a-second refresh, search and help filter, ordering, and the chips.

let query = '';         // the search text, lower case
let onlyHelp = false;   // show only notebooks asking for help
let noneOnlineSince = 0;
let refreshSeq = 0;
let renderedSeq = 0;
const OFFLINE_BANNER_AFTER_MS = 90000;
const byName = new Intl.Collator('pt-BR', { numeric: true, sensitivity: 'base' });

// Fetches the list and redraws; a failed fetch keeps what is on screen.
async function refresh() {
  const seq = ++refreshSeq;
  let list;
  try {
    list = await getJson('/api/agents');
  } catch {
    return;
  }
  if (seq < renderedSeq || !Array.isArray(list)) return; // an older answer arriving late
  renderedSeq = seq;
  agents = list;
  render();
}

function render() {
  const now = Date.now();
  const helpCount = agents.filter((a) => a.help).length;
  if (!helpCount) onlyHelp = false;
  updateChips(helpCount);
  document.title = helpCount ? `(${helpCount}) Tavelo` : 'Tavelo';
  setHidden($('#empty'), agents.length > 0);
  updateOfflineBanner(now);
  const shown = agents.length ? agents.filter(matchesFilter).sort(gridOrder) : [];
  listed = shown.map((v) => v.id);
  placeCards(shown, now);
  dropForgotten();
  announce(agents);
  updateLiveControls();
  updateAlvo();
}

function matchesFilter(v) {
  if (onlyHelp && !v.help) return false;
  if (!query) return true;
  return [v.name, v.host, v.user, v.ip, v.ident, v.turma].join(' ').toLowerCase().includes(query);
}

// Asking for help first, then online, then by name with numbers compared as numbers.
function gridOrder(a, b) {
  return (b.help - a.help) || (b.online - a.online) || byName.compare(nameOf(a), nameOf(b));
}

// Puts the listed cards in order, moving only those out of place; unlisted cards leave the grid
// but keep their state.
function placeCards(shown, now) {
  const grid = $('#grid');
  shown.forEach((v, i) => {
    const card = cardFor(v.id);
    updateCard(card, v, now);
    if (grid.children[i] !== card.root) grid.insertBefore(card.root, grid.children[i] ?? null);
  });
  while (grid.children.length > shown.length) grid.lastElementChild.remove();
}

function dropForgotten() {
  const known = new Set(agents.map((a) => a.id));
  for (const [id, card] of cards) {
    if (known.has(id)) continue;
    card.root.remove();
    cards.delete(id);
    selected.delete(id);
  }
}

function updateChips(helpCount) {
  const online = agents.filter((a) => a.online).length;
  setText($('#chipOnline'), `${online}/${agents.length} online`);
  const chip = $('#chipHelp');
  setHidden(chip, helpCount === 0);
  setText(chip, `${helpCount} ${helpCount === 1 ? 'pedido de ajuda' : 'pedidos de ajuda'}`);
  setAttr(chip, 'aria-pressed', String(onlyHelp));
}

function updateOfflineBanner(now) {
  const noneOnline = agents.length > 0 && !agents.some((a) => a.online);
  if (!noneOnline) noneOnlineSince = 0;
  else if (!noneOnlineSince) noneOnlineSince = now;
  setHidden($('#offlineBanner'), !noneOnline || now - noneOnlineSince < OFFLINE_BANNER_AFTER_MS);
}

function setQuery(text) {
  query = text.trim().toLowerCase();
  render();
  refresh();
}

function toggleOnlyHelp() {
  onlyHelp = !onlyHelp;
  render();
}

function selectAllListed() {
  for (const id of listed) selected.add(id);
  render();
}

function clearSelection() {
  selected.clear();
  render();
}
