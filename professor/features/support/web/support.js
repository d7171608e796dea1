'use strict';
// "Relatar problema": the teacher's message to support, a preview of the technical report that
// may go with it, and the ticket the service answers.

const SUPPORT_TEXT_MAX = 3000;
const SUPPORT_CONTACT_MAX = 120;
const SUPPORT_MIN_LETTERS = 10;
const SUPPORT_TICKET_MS = 15000;

registerHelpEntry({ label: 'Relatar problema', icon: 'message', run: reportProblem });
registerDemo({ get: { '/api/suporte': () => ({ relatorio: 'Gerado em …\nPainel 1.33\n' }) } });

// The console answers JSON both ways: {protocolo} or {error}.
async function postSupport(message) {
  if (DEMO) return { protocolo: 'DEMO-1' };
  const res = await fetch('/api/suporte', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(message) });
  const body = await res.json().catch(() => ({}));
  if (!res.ok) throw new Error(body.error || `HTTP ${res.status}`);
  return body;
}

async function showSupportPreview(pre) {
  setText(pre, 'Montando o relatório…');
  setHidden(pre, false);
  try {
    setText(pre, (await getJson('/api/suporte')).relatorio ?? '');
  } catch (err) {
    setText(pre, `Relatório indisponível: ${err.message}`);
  }
}

async function sendSupport(dialog, fields) {
  const texto = fields.text.value.trim();
  if ([...texto].length < SUPPORT_MIN_LETTERS) {
    return toast('Descreva o que aconteceu (pelo menos 10 letras).', { kind: 'warn' });
  }
  fields.send.disabled = true;
  let answer;
  try {
    answer = await postSupport({ texto, contato: fields.contact.value.trim(), relatorio: fields.report.checked });
  } catch (err) {
    fields.send.disabled = false;
    return toast('Mensagem não enviada', { kind: 'bad', text: err.message });
  }
  dialog.finish(null);
  const ticket = answer.protocolo === undefined || answer.protocolo === null ? '' : String(answer.protocolo);
  toast('Mensagem enviada ao suporte', { kind: 'ok', text: ticket ? `Protocolo ${ticket}` : '', ms: SUPPORT_TICKET_MS });
}

function reportProblem() {
  const text = el('textarea', { rows: 6, maxlength: String(SUPPORT_TEXT_MAX), 'aria-label': 'O que aconteceu?', placeholder: 'O que aconteceu?' });
  const contact = el('input', { type: 'email', maxlength: String(SUPPORT_CONTACT_MAX), 'aria-label': 'E-mail para a resposta',
    placeholder: 'seu.email@escola.br' });
  const report = el('input', { type: 'checkbox', checked: true });
  const preview = el('pre', { class: 'exec-out support-preview', hidden: true });
  const send = el('button', { type: 'button', class: 'primary', text: 'Enviar' });
  const dialog = el('div', { class: 'dialog', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Relatar problema' },
    ...dialogHeader('Relatar problema', 'A mensagem vai para o suporte, que responde no e-mail informado.', 'message'),
    el('label', { class: 'field' }, 'O que aconteceu?', text),
    el('label', { class: 'field' }, 'E-mail para a resposta', contact),
    el('label', { class: 'check' }, report, 'Enviar junto o relatório técnico (sem senhas nem dados de alunos)'),
    el('button', { type: 'button', class: 'link', text: 'Ver o que será enviado', onclick: () => showSupportPreview(preview) }),
    preview,
    el('div', { class: 'actions' },
      el('button', { type: 'button', text: 'Cancelar', onclick: () => dialog.finish(null) }), send));
  send.addEventListener('click', () => sendSupport(dialog, { text, contact, report, send }));
  showModal(dialog);
  text.focus();
}
