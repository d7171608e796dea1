'use strict';
// The "Manutenção" tab's clean-ups: large files in the Downloads folders, and the system's caches.

// How a clean-up is followed; the browser tests shorten it.
const CLEANUP_TIMING = { pollMs: 12000, limitScale: 1 };
const CLEANUP_SIZE_PRESETS = [['500 MB', '500'], ['1 GB', '1000'], ['2 GB', '2000']];

registerTool('manut', tool('limpdl', 'trash', 'Limpar downloads grandes',
  'Limpar downloads grandes|Apaga os arquivos maiores que um tamanho nas pastas Downloads de todos os usuários (menos em Recebidos).',
  cleanBigDownloads, { short: 'Downloads', danger: true }));
registerTool('manut', tool('limpcache', 'closeAll', 'Limpar cache',
  'Limpar cache|Esvazia o cache do Windows Update, temporários, lixeiras e caches dos navegadores.', cleanCaches,
  { short: 'Cache' }));

async function cleanBigDownloads() {
  const ids = targetIds();
  if (!ids.length) return warnNoTarget();
  const answer = await askText('Limpar downloads grandes', `Apaga cada arquivo maior que este tamanho, em MB (no mínimo ${CLEANUP_MIN_MB}).`,
    { value: '1000', presets: CLEANUP_SIZE_PRESETS, buttons: [['ok', 'Continuar']], icon: 'trash' });
  if (answer === null) return;
  const mb = cleanupSize(answer);
  if (mb === null) return toast(`Tamanho inválido: no mínimo ${CLEANUP_MIN_MB} MB`, { kind: 'warn' });
  const text = `Todo arquivo maior que ${mb} MB nas pastas Downloads de todos os usuários (inclusive a do OneDrive) será `
    + `apagado, menos na pasta Recebidos. Não dá para desfazer.\n\nAlvo: ${ids.length} notebook(s).`;
  if (!await confirmBox('Apagar arquivos grandes?', text, { button: 'Apagar', danger: true, icon: 'trash' })) return;
  return runCleanup('limpdl', 'Limpeza de downloads', ids, bigDownloadsScript(mb));
}

async function cleanCaches() {
  const ids = targetIds();
  if (!ids.length) return warnNoTarget();
  const text = 'Para o Windows Update por um momento, esvazia o seu cache, os temporários com mais de um dia, as lixeiras, '
    + `os caches do Chrome, Edge e Firefox e os relatórios de erro; limpa o DNS e atualiza o antivírus.\n\nAlvo: ${ids.length} notebook(s).`;
  if (!await confirmBox('Limpar cache?', text, { button: 'Limpar', icon: 'closeAll' })) return;
  return runCleanup('limpcache', 'Limpeza de cache', ids, cacheScript());
}

async function runCleanup(key, title, ids, script) {
  const { base, log, limitMs } = CLEANUP_JOBS[key];
  let job;
  try {
    job = await startRemoteJob(ids, base, script);
  } catch (err) {
    return toast(err.title, { kind: 'bad', text: err.message });
  }
  let logs = new Map();
  if (job.started.length) {
    const progress = toast(`${title}…`, { text: `0 de ${job.started.length} notebook(s) terminaram.`, ms: 0 });
    logs = await followJobLogs(job.started.map((r) => r.id), job.folder, log, {
      pollMs: CLEANUP_TIMING.pollMs, limitMs: limitMs * CLEANUP_TIMING.limitScale,
      onRound: (done, all) => setText(progress.querySelector('p'), `${done} de ${all} notebook(s) terminaram.`),
    });
    progress.remove();
  } else {
    toast('Não consegui iniciar', { kind: 'bad', text: 'Nenhum notebook iniciou a limpeza.' });
  }
  const rows = [...job.started.map((r) => ({ r, outcome: cleanupOutcome(logs.get(r.id), true) })),
    ...job.refused.map((r) => ({ r, outcome: cleanupOutcome('', false, r.out) }))];
  const done = rows.filter(({ outcome }) => outcome.kind === 'ok').length;
  const html = rows.map(({ r, outcome }) => jobResultHtml(r.name, outcome.status, outcome.kind, outcome.lines)).join('');
  return showResults(`Resultado: ${title.toLowerCase()}`, `${done} de ${rows.length} notebook(s) concluíram.`, html);
}

// The timings are lent too, so the browser tests can shorten them.
lend('maintenance', { bytesToBase64, powershellCommand, INSTALL_TIMING, CLEANUP_TIMING });
