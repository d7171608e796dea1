'use strict';
// Remote commands: the teacher's command line runs on each notebook of the target and each
// notebook's output and exit code come back in one table.

const EXEC_POLL_MS = 1000;
const EXEC_POLLS = 36;

registerTool('sistema', tool('exec', 'terminal', 'Executar comando',
  'Executar comando|Roda uma linha de comando em cada notebook do alvo e mostra a resposta de cada um.', runCommandTool,
  { short: 'Comando' }));

// Starts the command on `ids` and polls until every notebook answered or patience ends; resolves
// to the last poll ({expect, results}); rejects with the console's text when it refused the command.
async function execJob(ids, text, onStarted = () => {}) {
  const started = JSON.parse(await api('/api/exec', { ids, text }));
  onStarted(started);
  let last = { expect: started.expect, results: [] };
  for (let i = 0; i < EXEC_POLLS && (last.results ?? []).length < last.expect; i++) {
    await sleep(EXEC_POLL_MS);
    last = await getJson(`/api/exec?job=${encodeURIComponent(started.job)}`).catch(() => last);
  }
  return last;
}

// Every text here comes from a notebook: escaped.
function execResultsHtml(results) {
  if (!results || !results.length) return '<p>Nenhuma resposta.</p>';
  return results.map((r) => `<h3>${esc(r.name)} · código ${esc(r.code)}</h3>`
    + (r.out ? `<pre class="exec-out" translate="no">${esc(r.out)}</pre>` : '<pre class="exec-out">(sem saída)</pre>')).join('');
}

async function runCommandTool() {
  const ids = targetIds();
  if (!ids.length) return warnNoTarget();
  const text = await askText('Executar comando', 'A linha roda em cada notebook do alvo, com o tempo limite de 30 segundos.',
    { placeholder: 'ipconfig /all', buttons: [['ok', 'Continuar']], icon: 'terminal' });
  if (text === null || !text.trim()) return;
  if (!(await confirmBox('Executar comando?', `${text}\n\nAlvo: ${ids.length} notebook(s).`, { button: 'Executar', danger: true }))) return;
  let last;
  try {
    last = await execJob(ids, text, ({ expect }) => toast('Comando enviado…', { text: `${expect} notebook(s) alcançado(s).` }));
  } catch (err) {
    return toast('Comando não enviado', { kind: 'bad', text: err.message });
  }
  const answered = (last.results ?? []).length;
  showResults('Resultado do comando', `${answered} de ${last.expect} notebook(s) responderam.`, execResultsHtml(last.results));
}

lend('exec', { execJob });
