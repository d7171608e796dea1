'use strict';
// One card per notebook: built once, then each part rewritten only when what it shows changed.

const cards = new Map(); // identifier -> card parts and the keys of what they show
const NO_IMAGE_AFTER_MS = 12000;
const NO_FRAME_YET_MS = 9223372036854; // the age the console reports before any frame arrived

function createCard(id) {
  const img = el('img', { class: 'frame', alt: '', draggable: 'false' });
  img.addEventListener('error', () => setClass(img, 'broken', true));
  img.addEventListener('load', () => setClass(img, 'broken', false));
  const pick = el('input', { type: 'checkbox', 'aria-label': 'Selecionar' });
  pick.addEventListener('change', () => toggleSelected(id, pick.checked));
  const blockBtn = el('button', { class: 'block-btn', type: 'button', onclick: (e) => { e.stopPropagation(); toggleBlock(id); } });
  const card = {
    id, img, pick, blockBtn,
    noImage: el('span', { class: 'noimg', text: 'sem imagem', hidden: true }),
    badges: el('div', { class: 'badges' }),
    name: el('span', { class: 'name' }),
    sub: el('div', { class: 'sub' }),
    tags: el('div', { class: 'tags' }),
    helpBar: el('footer', { class: 'help-bar', hidden: true },
      el('button', { type: 'button', class: 'primary', text: 'Atender', onclick: () => attendHelp(id) })),
    keys: {},
    frameFor: null, // 'online' while frames reload, 'offline' once the last one was loaded
  };
  const thumb = el('div', { class: 'thumb', onclick: () => { if (isOnline(id)) openLive(id); } },
    img, card.noImage, el('label', { class: 'pick', onclick: (e) => e.stopPropagation() }, pick), card.badges, blockBtn);
  const rename = el('button', {
    class: 'rename', type: 'button', 'aria-label': 'Renomear', 'data-tip': 'Renomear|O nome que o painel mostra para este notebook.',
    onclick: () => renameAgent(id),
  }, icoEl('pencil'));
  card.root = el('article', { class: 'card', 'data-id': id }, thumb,
    el('div', { class: 'info' }, el('div', { class: 'name-line' }, el('span', { class: 'dot' }), card.name, rename), card.sub, card.tags),
    card.helpBar);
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
  setClass(card.root, 'help', v.help);
  setClass(card.root, 'selected', selected.has(v.id));
  if (card.pick.checked !== selected.has(v.id)) card.pick.checked = selected.has(v.id);
  updateFrame(card, v);
  setHidden(card.noImage, !(v.online && v.ageMs > NO_IMAGE_AFTER_MS));
  renderParts(card, 'badges', card.badges, badgesOf(v), badgeEl);
  setHidden(card.blockBtn, !v.online);
  setText(card.blockBtn, v.blocked ? 'Desbloquear' : 'Bloquear');
  setText(card.name, v.ident || nameOf(v));
  setAttr(card.name, 'data-tip', nameTip(v));
  setText(card.sub, subLine(v, now));
  renderParts(card, 'tags', card.tags, tagsOf(v, now), tagEl);
  setHidden(card.helpBar, !v.help);
}

// Online frames reload on every refresh (unless the live view shows this notebook, or none ever
// came); an offline notebook's last frame is loaded once.
function updateFrame(card, v) {
  if (v.online) {
    card.frameFor = 'online';
    if (current !== v.id && v.ageMs < NO_FRAME_YET_MS) card.img.src = frameUrl(v.id);
  } else if (card.frameFor !== 'offline') {
    card.frameFor = 'offline';
    card.img.src = frameUrl(v.id);
  }
}

// Rebuilds a list part only when its content differs from what it shows.
function renderParts(card, key, container, parts, build) {
  const signature = JSON.stringify(parts);
  if (card.keys[key] === signature) return;
  card.keys[key] = signature;
  container.replaceChildren(...parts.map(build));
}

// What capabilities show on a card, each with a rank that places it as the teacher knows it: badges
// over the screen, tags under the name (only `offlineToo` ones while the notebook is offline).
// Each function returns what to show, or a false value for nothing.
const CARD_BADGES = [];
const CARD_TAGS = [];

function addRanked(list, entry) {
  list.push(entry);
  list.sort((a, b) => a.rank - b.rank);
}

function registerBadge(rank, badge) {
  addRanked(CARD_BADGES, { rank, badge });
}

function registerCardTag(rank, tag, { offlineToo = false } = {}) {
  addRanked(CARD_TAGS, { rank, tag, offlineToo });
}

function badgesOf(v) {
  return CARD_BADGES.map(({ badge }) => badge(v)).filter(Boolean);
}

const badgeEl = (b) => el('span', { class: `badge ${b.cls}`, text: b.text, 'data-tip': b.tip });

function nameTip(v) {
  const title = nameOf(v).replaceAll('|', '/');
  return `${title}|Usuário: ${v.user || '—'}. Nome no Windows: ${v.host || '—'}. IP: ${v.ip || '—'}.`;
}

function subLine(v, now) {
  if (!v.online) return `visto há ${sinceText(now - v.lastSeen)}`;
  if (v.ident) return v.turma ? `${nameOf(v)} · ${v.turma}` : nameOf(v);
  return v.user || '';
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
