'use strict';
// Exam mode: the teacher chooses the allowed sites, the minutes and (through the selection) the
// notebooks; a banner above the grid shows the running exam, and the cards of those taking it.

const { activityDialog, activityPost, button, hourMinute, warnOutdated } = borrow('activities');

registerTool('bloquear', tool('prova', 'shield', 'Modo prova', 'Modo prova|Por um tempo, os notebooks só abrem os endereços liberados.', openExam,
  { short: 'Prova' }));
registerCardTag('exam', (v) => v.prova && { text: 'Prova', cls: 'warn', tip: 'Modo prova|Este notebook só abre os endereços liberados.' });
registerDemo({ fields: () => ({ prova: false }), get: { '/api/prova': () => ({ ativa: false }) } });

async function openExam() {
  let exam = { ativa: false };
  try {
    exam = await getJson('/api/prova');
  } catch {
    // shown as not running; starting still works
  }
  const addresses = el('textarea', { 'aria-label': 'Endereços liberados', placeholder: 'escola.edu.br\nsite-da-prova.com.br' });
  addresses.value = exam.ativa ? exam.permitidos.join('\n') : store.get('prova_end', '');
  const minutes = el('input', { type: 'number', min: '5', max: '480', value: '60', 'aria-label': 'Minutos' });
  const closeNow = el('input', { type: 'checkbox', checked: true, 'aria-label': 'Fechar os navegadores agora' });
  const openFirst = el('input', { type: 'checkbox', checked: true, 'aria-label': 'Abrir o primeiro endereço nos notebooks' });
  const start = async () => {
    // Chosen notebooks that are all offline must not turn into the empty list that means all.
    const chosen = selected.size > 0 || targetOverride !== null;
    const ids = chosen ? targetIds() : [];
    if (chosen && !ids.length) return warnNoTarget();
    store.set('prova_end', addresses.value);
    const reply = await activityPost('/api/prova', {
      permitidos: addresses.value.split('\n'), minutos: Number(minutes.value) || 60,
      ids, fechar: closeNow.checked, abrir: openFirst.checked,
    });
    if (!reply) return;
    closeOpenDialog?.(null);
    warnOutdated(reply);
    toast('Modo prova ligado', { kind: 'ok', ms: 12000, text: reply.permitidos.join(', ') });
    refreshExamBanner();
  };
  const end = async () => {
    if (!await activityPost('/api/prova', { fim: true, fechar: closeNow.checked })) return;
    closeOpenDialog?.(null);
    toast('Modo prova encerrado', { kind: 'ok' });
    refreshExamBanner();
  };
  const desc = 'Durante a prova os notebooks só abrem os endereços liberados, no Chrome, no Edge e no Firefox. '
    + 'Opera, Brave e outros navegadores são fechados.';
  const dialog = activityDialog({
    id: 'prova', title: 'Modo prova', icon: 'shield', desc,
    footer: el('div', {},
      exam.ativa ? el('p', { text: `Prova em andamento até ${hourMinute(exam.ate)}.` }) : null,
      el('label', { text: 'Endereços liberados (um por linha)' }), addresses,
      el('label', {}, 'Minutos ', minutes),
      el('label', {}, closeNow, ' Fechar os navegadores agora'),
      el('label', {}, openFirst, ' Abrir o primeiro endereço nos notebooks')),
    buttons: [exam.ativa ? button('Encerrar a prova', end, 'danger') : null, button('Fechar', () => closeOpenDialog?.(null)),
      button(exam.ativa ? 'Atualizar a prova' : 'Começar a prova', start, 'primary')].filter(Boolean),
  });
  addresses.focus();
  return dialog;
}

// The strip above the grid while an exam runs.
async function refreshExamBanner() {
  if (DEMO) return;
  let exam;
  try {
    exam = await getJson('/api/prova');
  } catch {
    return;  // the next tick tries again
  }
  let banner = $('#examBanner');
  if (!exam.ativa) return banner?.remove();
  if (!banner) {
    banner = el('div', { id: 'examBanner', class: 'banner', role: 'status' }, el('span'),
      button('Ver ou encerrar', openExam));
    $('#grid').before(banner);
  }
  setText(banner.firstChild, `Modo prova até ${hourMinute(exam.ate)}: ${exam.permitidos.join(', ')}`);
}

refreshExamBanner();
setInterval(refreshExamBanner, 4000);
