'use strict';
// "Instalar": a silent installation on the target, one notebook's result at a time in one dialog.

// How the installation is followed; the browser tests shorten it.
const INSTALL_TIMING = { pollMs: 10000, limitMs: 25 * 60000 };
const RESTART_NOTE = 'O notebook precisa reiniciar para concluir a instalação.';

registerTool('arquivos', tool('install', 'app', 'Instalar programa',
  'Instalar programa|Instala em silêncio um .msi, um .exe ou copia um .jar nos notebooks do alvo.', installSoftware,
  { short: 'Instalar' }));

// The parameters of a .msi or .exe, or the folder of a .jar; null when cancelled.
async function askInstallDetail(file, kind) {
  if (kind === 'jar') {
    const folder = await askText('Copiar .jar', `${file.name} será copiado para esta pasta em cada notebook.`,
      { value: JAR_DEFAULT_FOLDER, buttons: [['ok', 'Continuar']], icon: 'folder' });
    if (folder === null) return null;
    if (!validJarFolder(folder.trim())) {
      toast('Pasta de destino inválida', { kind: 'warn', text: 'Use um caminho completo, como C:\\Pasta, sem "..".' });
      return null;
    }
    return { folder: folder.trim(), shown: `Pasta: ${folder.trim()}` };
  }
  const params = await askText('Parâmetros de instalação silenciosa', `${file.name}: os parâmetros que o instalador recebe.`,
    { value: INSTALL_DEFAULT_PARAMS[kind], presets: INSTALL_PRESETS, buttons: [['ok', 'Continuar']], icon: 'app' });
  if (params === null) return null;
  return { params: params.trim(), shown: `Parâmetros: ${params.trim() || '(nenhum)'}` };
}

async function installSoftware() {
  const file = await pickFile();
  if (!file) return;
  const refusal = installRefusal(file);
  if (refusal) return toast(refusal, { kind: 'warn', text: file.name });
  const ids = targetIds();
  if (!ids.length) return warnNoTarget();
  const detail = await askInstallDetail(file, installKind(file.name));
  if (!detail) return;
  const text = `${file.name} (${megabytes(file.size)} MB)\n${detail.shown}\nAlvo: ${ids.length} notebook(s).\n\n`
    + 'Dica: instale primeiro em um notebook só e confira; depois instale nos outros.';
  if (!await confirmBox('Instalar programa?', text, { button: 'Instalar', icon: 'app' })) return;
  try {
    await runInstallation(file, ids, detail);
  } catch (err) {
    toast(err.title ?? 'Falha na instalação', { kind: 'bad', text: err.message });
  }
}

async function runInstallation(file, ids, detail) {
  const sha256 = await sha256Hex(await file.arrayBuffer());
  const script = installScript({ fileName: file.name, size: file.size, sha256, ...detail });
  toast('Preparando a instalação…', { text: `${ids.length} notebook(s)` });
  const job = await startRemoteJob(ids, 'inst', script);
  if (!job.started.length) {
    toast('Não consegui iniciar a instalação', { kind: 'bad' });
    return showInstallResults(job, new Map());
  }
  const startedIds = job.started.map((r) => r.id);
  try {
    await postFile(file, startedIds);
  } catch (err) {
    throw jobError('Falha no envio', err);
  }
  const progress = toast('Instalando…', { text: `0 de ${startedIds.length} notebook(s) terminaram.`, ms: 0 });
  const logs = await followJobLogs(startedIds, job.folder, installLogName(file.name), {
    ...INSTALL_TIMING,
    onRound: (done, all) => setText(progress.querySelector('p'), `${done} de ${all} notebook(s) terminaram.`),
  });
  progress.remove();
  return showInstallResults(job, logs);
}

function installResultHtml(r, log) {
  const outcome = installOutcome(log);
  if (outcome.state === 'ok') return jobResultHtml(r.name, 'Instalado com sucesso.', 'ok', [], outcome.restart ? RESTART_NOTE : '');
  if (outcome.state === 'failed') return jobResultHtml(r.name, 'não instalado', 'bad', logLines(log));
  return jobResultHtml(r.name, 'sem resposta', 'warn', logLines(log));
}

function showInstallResults(job, logs) {
  const ok = job.started.filter((r) => installOutcome(logs.get(r.id)).state === 'ok').length;
  const total = job.started.length + job.refused.length;
  const html = job.started.map((r) => installResultHtml(r, logs.get(r.id))).join('')
    + job.refused.map((r) => jobResultHtml(r.name, 'não instalado', 'bad', ['não iniciou', ...logLines(r.out)])).join('');
  return showResults('Resultado da instalação', `${ok} de ${total} notebook(s) instalado(s) com sucesso.`, html);
}
