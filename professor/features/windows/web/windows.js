'use strict';
// The notebooks' open windows: the list of each, and closing them.

const CLOSE_WINDOWS_CONFIRM = { title: 'Fechar janelas?', text: 'Os navegadores fecham mesmo que o aluno não responda. Outros programas com trabalho não salvo perguntam antes de fechar.', button: 'Fechar janelas' };

registerTool('aula', tool('wins', 'apps', 'Ver programas', 'Ver programas|Lista as janelas abertas em cada notebook.', showWindows,
  { short: 'Programas', startsGroup: true }));
registerTool('aula', tool('closewin', 'closeAll', 'Fechar janelas', 'Fechar janelas|Fecha os programas abertos pelo aluno.', closeWindows,
  { short: 'Fechar' }));
borrow('screens').registerLiveButton({ id: 'liveClose', label: 'Fechar janelas', action: closeWindows });
registerDemo({
  get: {
    '/api/windows': () => ({ at: Date.now(), list: [{ p: 'msedge.exe', w: 'Frações - aula 3', f: true }, { p: 'winword.exe', w: 'Redação.docx' }] }),
  },
});

async function closeWindows() {
  report(await cmd('closewin', { text: 'force' }, CLOSE_WINDOWS_CONFIRM), 'Janelas fechadas');
}

async function showWindows() {
  const ids = targetIds();
  if (!ids.length) return warnNoTarget();
  if (ids.length > 12 && !(await confirmBox('Ver programas', `Pedir a lista de janelas de ${ids.length} notebooks?`, { button: 'Ver' }))) return;
  if ((await postCmd({ t: 'cmd', c: 'windows', ids })) === null) return;
  await sleep(1800);
  const lists = await Promise.all(ids.map((id) => getJson(`/api/windows?id=${encodeURIComponent(id)}`).catch(() => ({ list: null }))));
  showResults('Programas abertos', '', ids.map((id, i) => windowsTable(agentById(id), lists[i].list)).join(''));
}

// Every text here comes from a notebook: escaped.
function windowsTable(view, list) {
  const heading = `<h3>${esc(nameOf(view))}${view.user ? ` · ${esc(view.user)}` : ''}</h3>`;
  if (!list || !list.length) return `${heading}<p>Nenhuma janela (ou sem resposta ainda).</p>`;
  const rows = list.map((w) => `<tr${w.f ? ' class="fg"' : ''}><td translate="no">${esc(w.p)}</td><td><span translate="no">${esc(w.w)}</span>${w.f ? ' ◄ em uso' : ''}</td></tr>`);
  return `${heading}<table><thead><tr><th>Programa</th><th>Janela</th></tr></thead><tbody>${rows.join('')}</tbody></table>`;
}
