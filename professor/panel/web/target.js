'use strict';
// Who an action goes to: the notebooks known from the last refresh, the selection, and the
// target rule every tool shares.

let agents = [];            // the last list from "/api/agents"
const selected = new Set(); // identifiers ticked on the cards
let listed = [];            // identifiers shown in the grid, in their order
let targetOverride = null;  // identifiers chosen through the right-click menu while its action runs

function nameOf(view) {
  return view.name || view.host || String(view.id ?? '').slice(0, 8);
}

function agentById(id) {
  return agents.find((a) => a.id === id) ?? { id, name: String(id).slice(0, 8), online: false };
}

const isOnline = (id) => agentById(id).online === true;

// The notebooks an action reaches now.
function targetIds() {
  if (targetOverride) return targetOverride.filter(isOnline);
  if (selected.size) return listed.filter((id) => selected.has(id) && isOnline(id));
  return listed.filter(isOnline);
}

// A card's action counts as a choice of its own notebook, like a selection.
function alvoText() {
  const n = targetIds().length;
  return selected.size || targetOverride ? `Alvo: ${n} selecionado(s)` : `Alvo: todos online (${n})`;
}

function updateAlvo() {
  setText($('#alvo'), alvoText());
}

// Runs an action for the notebooks in `ids` only (a card's menu, the live view). An action that
// leaves a dialog open (it returns the dialog, with its `closed` promise) keeps the target until
// the dialog closes, since its buttons act later.
async function withTarget(ids, action) {
  targetOverride = ids;
  updateAlvo();
  try {
    const result = await action();
    await result?.closed;
    return result;
  } finally {
    targetOverride = null;
    updateAlvo();
  }
}

function warnNoTarget() {
  toast('Nenhum notebook online no alvo.', { kind: 'warn' });
}

// Posts `msg` to the target, after a confirmation when a title is given. Resolves to the number of
// notebooks the console reached, or null when nothing was sent (no target, cancelled, failure).
async function run(msg, title = null, text = '', button = 'Confirmar', danger = false) {
  const ids = targetIds();
  if (!ids.length) {
    warnNoTarget();
    return null;
  }
  if (title) {
    const target = `${text ? `${text}\n\n` : ''}Alvo: ${ids.length} notebook(s).`;
    if (!(await confirmBox(title, target, { button, danger }))) return null;
  }
  return postCmd({ ...msg, ids });
}

// Posts a message to the console; resolves to its reply, or null after telling of a failure.
async function postCmd(body) {
  try {
    return await api('/api/cmd', body);
  } catch (err) {
    toast('Falha ao enviar', { kind: 'bad', text: err.message });
    return null;
  }
}

// `run` of a command; options may carry the confirmation {title, text, button, danger}.
function cmd(c, extra = {}, { title = null, text = '', button = 'Confirmar', danger = false } = {}) {
  return run({ t: 'cmd', c, ...extra }, title, text, button, danger);
}

// Tells how many notebooks an action reached.
function report(count, what) {
  if (count === null || count === undefined) return;
  toast(what, { kind: count ? 'ok' : 'warn', text: `${count} notebook(s) alcançado(s).` });
}
