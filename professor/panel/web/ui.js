'use strict';
// The shared dialog and notice helpers.

const TOAST_ICONS = { info: 'info', ok: 'ok', warn: 'warn', bad: 'bad' };

// A notice in the corner. Options: text, kind (info/ok/warn/bad), link {text, href | onClick},
// image (an address), ms (lifetime; 0 keeps it until closed). Returns the notice's element.
function toast(title, { text = '', kind = 'info', link = null, image = null, ms = 7000 } = {}) {
  const body = el('div', { class: 'toast-body' }, el('strong', { text: title }));
  if (text) body.append(el('p', { text }));
  if (image) body.append(el('img', { src: image, alt: '' }));
  if (link) body.append(toastLink(link));
  const box = el('div', { class: `toast ${kind}`, role: kind === 'bad' || kind === 'warn' ? 'alert' : 'status' },
    icoEl(TOAST_ICONS[kind] ?? 'info'), body);
  box.append(el('button', { class: 'toast-close', type: 'button', 'aria-label': 'Fechar', text: '×', onclick: () => box.remove() }));
  $('#toasts').append(box);
  if (ms > 0) setTimeout(() => box.remove(), ms);
  return box;
}

function toastLink({ text, href, onClick }) {
  if (href) return el('a', { href, target: '_blank', rel: 'noopener', text });
  return el('button', { class: 'link', type: 'button', text, onclick: onClick });
}

let closeOpenDialog = null;

function dialogOpen() {
  return !$('#modal').hidden;
}

// Shows `dialog` in the modal layer and resolves with what finish() is given; Escape, a click
// on the backdrop or another dialog resolve null.
function showModal(dialog) {
  closeOpenDialog?.(null);
  const modal = $('#modal');
  modal.replaceChildren(dialog);
  modal.hidden = false;
  return new Promise((resolve) => {
    const onKey = (e) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        finish(null);
      }
    };
    const onBackdrop = (e) => {
      if (e.target === modal) finish(null);
    };
    function finish(result) {
      closeOpenDialog = null;
      modal.hidden = true;
      modal.replaceChildren();
      document.removeEventListener('keydown', onKey, true);
      modal.removeEventListener('mousedown', onBackdrop);
      resolve(result);
    }
    closeOpenDialog = finish;
    document.addEventListener('keydown', onKey, true);
    modal.addEventListener('mousedown', onBackdrop);
    dialog.finish = finish;
  });
}

function dialogHeader(title, desc, icon) {
  const parts = [el('h2', {}, icon ? icoEl(icon) : null, title)];
  if (desc) parts.push(el('p', { text: desc }));
  return parts;
}

// The modal question. Options: field ('text' | 'area'), value, placeholder, presets [[label,
// value]], buttons [[value, label]] (the last is primary), danger, icon, secret (a password
// field). Resolves {value, text} or null when cancelled.
function ask(title, desc = '', { field = null, value = '', placeholder = '', presets = [], buttons = [['ok', 'OK']],
  danger = false, icon = null, secret = false } = {}) {
  const dialog = el('div', { class: 'dialog', role: 'dialog', 'aria-modal': 'true', 'aria-label': title },
    ...dialogHeader(title, desc, icon));
  let input = null;
  if (field) {
    input = field === 'area'
      ? el('textarea', { placeholder })
      : el('input', { type: secret ? 'password' : 'text', placeholder, autocomplete: secret ? 'new-password' : 'off' });
    input.value = value;
    dialog.append(input);
  }
  if (presets.length && input) {
    dialog.append(el('div', { class: 'presets' }, ...presets.map(([label, preset]) => el('button', {
      type: 'button', text: label, onclick: () => { input.value = preset; input.focus(); },
    }))));
  }
  const answer = (v) => dialog.finish({ value: v, text: input ? input.value : '' });
  const actions = el('div', { class: 'actions' }, el('button', { type: 'button', text: 'Cancelar', onclick: () => dialog.finish(null) }));
  buttons.forEach(([v, label], i) => {
    const last = i === buttons.length - 1;
    actions.append(el('button', { type: 'button', text: label, class: last ? (danger ? 'danger' : 'primary') : '', onclick: () => answer(v) }));
  });
  dialog.append(actions);
  if (input && field !== 'area') {
    input.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter') return;
      e.preventDefault();  // or the same key press would go on to a button of the next dialog
      answer(buttons[buttons.length - 1][0]);
    });
  }
  const shown = showModal(dialog);
  (input ?? actions.lastElementChild).focus();
  return shown;
}

// Just the typed text, or null when cancelled.
async function askText(title, desc = '', options = {}) {
  const answer = await ask(title, desc, { field: 'text', buttons: [['ok', 'OK']], ...options });
  return answer ? answer.text : null;
}

// Yes or no.
async function confirmBox(title, text = '', { button = 'Confirmar', danger = false, icon = null } = {}) {
  return (await ask(title, text, { buttons: [['yes', button]], danger, icon })) !== null;
}

// The wide read-only dialog. `html` is built by the caller, who escapes every outside text.
function showResults(title, desc, html) {
  const body = el('div', { class: 'results' });
  body.innerHTML = html;
  const dialog = el('div', { class: 'dialog wide', role: 'dialog', 'aria-modal': 'true', 'aria-label': title },
    ...dialogHeader(title, desc), body,
    el('div', { class: 'actions' }, el('button', { class: 'primary', type: 'button', text: 'Fechar', onclick: () => dialog.finish(null) })));
  const shown = showModal(dialog);
  dialog.querySelector('.actions button').focus();
  return shown;
}
