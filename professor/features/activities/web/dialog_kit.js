'use strict';
// What the classroom activities' dialogs share (the roll call, the poll and the chats here, and the
// exam, the inventory and showing a student's screen, which borrow it). Everything a student typed
// enters the page as text (el(), textContent), never as HTML.

// POSTs JSON; on a failure tells the teacher with the console's text and resolves null.
async function activityPost(path, body) {
  try {
    const res = await fetch(path, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
    const text = await res.text();
    if (!res.ok) {
      toast('Não foi possível', { kind: 'warn', text: text.startsWith('{') ? '' : text });
      return null;
    }
    return JSON.parse(text);
  } catch (err) {
    toast('Não foi possível', { kind: 'warn', text: err.message });
    return null;
  }
}

function warnOutdated(reply) {
  if (reply?.antigos > 0) {
    toast('Notebooks desatualizados', {
      kind: 'warn', ms: 12000,
      text: `${reply.antigos} notebook(s) com versão antiga não receberam. Atualize o programa deles.`,
    });
  }
}

// The target's online notebooks, or null after telling the teacher there are none.
function activityTarget() {
  const ids = targetIds();
  if (!ids.length) {
    warnNoTarget();
    return null;
  }
  return ids;
}

const hourMinute = (unixSeconds) => (unixSeconds
  ? new Date(unixSeconds * 1000).toLocaleTimeString('pt-BR', { hour: '2-digit', minute: '2-digit' }) : '');

// A spreadsheet cell that a spreadsheet program will not run as a formula.
function csvCell(value) {
  let text = String(value ?? '');
  if (/^[=+\-@\t\r]/.test(text)) text = `'${text}`;
  return `"${text.replaceAll('"', '""')}"`;
}

function downloadCsv(name, rows) {
  const text = `\ufeff${rows.map((row) => row.map(csvCell).join(';')).join('\r\n')}\r\n`;
  const url = URL.createObjectURL(new Blob([text], { type: 'text/csv;charset=utf-8' }));
  const day = new Date();
  const stamp = `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`;
  download(url, `${name}-${stamp}.csv`);
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// A table of rows made of texts (or nodes); headers first. Text cells are the notebooks' and the
// students' own (names, answers, programs) and are never translated.
function textTable(headers, rows) {
  const cell = (c) => (c instanceof Node ? el('td', {}, c) : el('td', { translate: 'no' }, String(c ?? '')));
  return el('table', {}, el('thead', {}, el('tr', {}, ...headers.map((h) => el('th', { text: h })))),
    el('tbody', {}, ...rows.map((cells) => el('tr', {}, ...cells.map(cell)))));
}

// An activity's dialog: a title, an explanation, a body refreshed every `everyMs` from
// `refresh()` (which returns the nodes to show) and a row of buttons. The refresh stops when the
// dialog closes; the body is replaced only when what it shows changed.
function activityDialog({ id, title, desc = '', icon = null, wide = false, buttons = [], refresh = null, everyMs = 2000, footer = null }) {
  const body = el('div', { class: 'results activity-body' });
  const dialog = el('div', { class: `dialog${wide ? ' wide' : ''}`, role: 'dialog', 'aria-modal': 'true', 'aria-label': title, 'data-activity': id },
    ...dialogHeader(title, desc, icon), body, footer, el('div', { class: 'actions' }, ...buttons));
  let last = null;
  let timer = 0;
  const tick = async () => {
    try {
      const nodes = await refresh();
      const probe = el('div', {}, ...nodes);
      if (probe.innerHTML !== last) {
        last = probe.innerHTML;
        body.replaceChildren(...probe.childNodes);
      }
    } catch {
      // the next tick tries again
    }
  };
  if (refresh) {
    tick();
    timer = setInterval(tick, everyMs);
  }
  const closed = showModal(dialog).finally(() => clearInterval(timer));
  dialog.refresh = tick;
  dialog.closed = closed;
  return dialog;
}

const button = (text, onclick, cls = '') => el('button', { type: 'button', class: cls, text, onclick });

// The student's name of today or the notebook's, for titles and alerts.
function whoIs(id) {
  const v = agentById(id);
  return v.ident || nameOf(v);
}

// The one notebook the teacher chose (a right click, or a single selected card), else null.
function chosenNotebook() {
  if (targetOverride?.length === 1) return targetOverride[0];
  return selected.size === 1 ? [...selected][0] : null;
}

lend('activities', { activityPost, warnOutdated, activityTarget, hourMinute, downloadCsv, textTable, activityDialog, button, whoIs, chosenNotebook });
