'use strict';
// One card per notebook: built once, then each part rewritten only when what it shows changed.

const cards = new Map(); // identifier -> card parts and the keys of what they show

// What capabilities add to every card. A piece is built once per card by `build(id)`, which
// returns { node, update(view, now, root) } (update when it changes with the notebook): 'screen' pieces lie under the tick box and the
// badges, 'thumb' pieces over them, 'name' pieces after the name, 'footer' pieces under the name
// and the tags.
const CARD_PIECES = { screen: [], thumb: [], name: [], footer: [] };
let cardOpener = () => {};  // what a click on the card's screen does
const CARD_TITLES = [];     // each gives { name, sub } for a card, or a false value

function registerCardPiece(where, build) {
  CARD_PIECES[where].push(build);
}

function registerCardOpener(open) {
  cardOpener = open;
}

// A capability's own name for a notebook (the student's, say), shown in place of its name.
function registerCardTitle(title) {
  CARD_TITLES.push(title);
}

function createCard(id) {
  const pick = el('input', { type: 'checkbox', 'aria-label': 'Selecionar' });
  pick.addEventListener('change', () => toggleSelected(id, pick.checked));
  const pieces = Object.fromEntries(Object.entries(CARD_PIECES).map(([where, builds]) => [where, builds.map((build) => build(id))]));
  const nodes = (where) => pieces[where].map((piece) => piece.node);
  const card = {
    id, pick, pieces: Object.values(pieces).flat(),
    badges: el('div', { class: 'badges' }),
    name: el('span', { class: 'name', translate: 'no' }),
    sub: el('div', { class: 'sub' }),
    tags: el('div', { class: 'tags' }),
    keys: {},
  };
  const thumb = el('div', { class: 'thumb', onclick: () => cardOpener(id) },
    ...nodes('screen'), el('label', { class: 'pick', onclick: (e) => e.stopPropagation() }, pick), card.badges, ...nodes('thumb'));
  card.root = el('article', { class: 'card', 'data-id': id }, thumb,
    el('div', { class: 'info' }, el('div', { class: 'name-line' }, el('span', { class: 'dot' }), card.name, ...nodes('name')), card.sub, card.tags),
    ...nodes('footer'));
  card.root.addEventListener('contextmenu', (e) => {
    e.preventDefault();
    e.stopPropagation();
    openCardMenu(id, e.clientX, e.clientY);
  });
  return card;
}

function cardFor(id) {
  if (!cards.has(id)) cards.set(id, createCard(id));
  return cards.get(id);
}

function updateCard(card, v, now) {
  setClass(card.root, 'online', v.online);
  setClass(card.root, 'offline', !v.online);
  setClass(card.root, 'selected', selected.has(v.id));
  if (card.pick.checked !== selected.has(v.id)) card.pick.checked = selected.has(v.id);
  for (const piece of card.pieces) piece.update?.(v, now, card.root);
  renderParts(card, 'badges', card.badges, badgesOf(v), badgeEl);
  const title = titleOf(v);
  setText(card.name, title?.name ?? nameOf(v));
  setAttr(card.name, 'data-tip', nameTip(v));
  setText(card.sub, v.online ? title?.sub ?? (v.user || '') : `visto há ${sinceText(now - v.lastSeen)}`);
  renderParts(card, 'tags', card.tags, tagsOf(v, now), tagEl);
}

const titleOf = (v) => CARD_TITLES.map((title) => title(v)).find(Boolean);

// Rebuilds a list part only when its content differs from what it shows.
function renderParts(card, key, container, parts, build) {
  const signature = JSON.stringify(parts);
  if (card.keys[key] === signature) return;
  card.keys[key] = signature;
  container.replaceChildren(...parts.map(build));
}

// What capabilities show on a card, placed where the layout names them: badges over the screen,
// tags under the name (only `offlineToo` ones while the notebook is offline). Each function
// returns what to show, or a false value for nothing.
const CARD_BADGES = [];
const CARD_TAGS = [];

function registerBadge(id, badge) {
  placeIn(CARD_BADGES, LAYOUT.badges, { id, badge });
}

function registerCardTag(id, tag, { offlineToo = false } = {}) {
  placeIn(CARD_TAGS, LAYOUT.tags, { id, tag, offlineToo });
}

function badgesOf(v) {
  return CARD_BADGES.map(({ badge }) => badge(v)).filter(Boolean);
}

const badgeEl = (b) => el('span', { class: `badge ${b.cls}`, text: b.text, 'data-tip': b.tip });

function nameTip(v) {
  const title = nameOf(v).replaceAll('|', '/');
  return `${title}|Usuário: ${v.user || '—'}. Nome no Windows: ${v.host || '—'}. IP: ${v.ip || '—'}.`;
}

function sinceText(ms) {
  const s = ms / 1000;
  if (s < 90) return 'agora há pouco';
  if (s < 5400) return `${Math.round(s / 60)} min`;
  if (s < 129600) return `${Math.round(s / 3600)} h`;
  return `${Math.round(s / 86400)} dias`;
}

function tagsOf(v, now) {
  return CARD_TAGS.filter((t) => v.online || t.offlineToo).map(({ tag }) => tag(v, now)).filter(Boolean);
}

function tagEl(t) {
  return el('span', { class: `tag ${t.cls ?? ''}`, 'data-tip': t.tip }, t.icon ? icoEl(t.icon) : null, t.text ?? '');
}

function toggleSelected(id, on) {
  if (on) selected.add(id);
  else selected.delete(id);
  render();
}
