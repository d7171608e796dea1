'use strict';
// The grid: the once-a-second refresh, search and the capabilities' filters, ordering, and the
// chips.

let query = '';         // the search text, lower case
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

// What capabilities add to the grid: hooks run first on every redraw with the whole list, filters
// that keep a notebook listed, sort keys compared before online and name (each returns a number,
// lower first), texts the search also looks in, and chips in the bar.
const RENDER_HOOKS = [];
const FILTERS = [];
const SORT_KEYS = [];
const SEARCH_TEXTS = [];
const CHIPS = [];

const registerRenderHook = (hook) => RENDER_HOOKS.push(hook);
const registerFilter = (keep) => FILTERS.push(keep);
const registerSortKey = (key) => SORT_KEYS.push(key);
const registerSearchText = (texts) => SEARCH_TEXTS.push(texts);

// A chip of the bar, placed after the online count where the layout names it.
function registerChip(id, node) {
  placeIn(CHIPS, LAYOUT.chips, { id, node });
  $('#chipOnline').after(...CHIPS.map((chip) => chip.node));
}

function render() {
  const now = Date.now();
  for (const hook of RENDER_HOOKS) hook(agents, now);
  updateOnlineChip();
  setHidden($('#empty'), agents.length > 0);
  updateOfflineBanner(now);
  const shown = agents.length ? agents.filter(matchesFilter).sort(gridOrder) : [];
  listed = shown.map((v) => v.id);
  placeCards(shown, now);
  dropForgotten();
  announce(agents);
  updateAlvo();
}

function matchesFilter(v) {
  if (!FILTERS.every((keep) => keep(v))) return false;
  if (!query) return true;
  return [v.name, v.host, v.user, v.ip, ...SEARCH_TEXTS.flatMap((texts) => texts(v))].join(' ').toLowerCase().includes(query);
}

// The capabilities' keys first, then online, then by name with numbers compared as numbers.
function gridOrder(a, b) {
  for (const key of SORT_KEYS) {
    const order = key(a) - key(b);
    if (order) return order;
  }
  return (b.online - a.online) || byName.compare(nameOf(a), nameOf(b));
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

function updateOnlineChip() {
  const online = agents.filter((a) => a.online).length;
  setText($('#chipOnline'), `${online}/${agents.length} online`);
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

function selectAllListed() {
  for (const id of listed) selected.add(id);
  render();
}

function clearSelection() {
  selected.clear();
  render();
}
