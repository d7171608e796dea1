'use strict';
// Opening a site or a program on the notebooks, with the teacher's own shortcuts.

registerTool('abrir', tool('url', 'globe', 'Abrir site', 'Abrir site|Abre um endereço no navegador dos alunos.', openSite, { short: 'Site' }));
registerTool('abrir', tool('app', 'app', 'Abrir aplicativo', 'Abrir aplicativo|Abre um programa nos notebooks.', openApp, { short: 'Aplicativo' }));

const BROWSERS = [['def', 'Navegador padrão'], ['msedge', 'Edge'], ['firefox', 'Firefox'], ['chrome', 'Chrome']];

// "https://" goes in front of an address without a scheme; then it must be http(s) without blanks.
function normalizeUrl(text) {
  let url = text.trim();
  if (!/^[a-z][a-z0-9+.-]*:\/\//i.test(url)) url = `https://${url}`;
  return /^https?:\/\/\S+$/i.test(url) ? url : null;
}

async function openSite() {
  const last = store.get('navegador', 'def');
  const buttons = [...BROWSERS.filter(([v]) => v !== last), ...BROWSERS.filter(([v]) => v === last)];
  const answer = await ask('Abrir site', 'O endereço abre no notebook de cada aluno do alvo.',
    { field: 'text', placeholder: 'https://…', buttons, icon: 'globe' });
  if (!answer) return;
  const url = normalizeUrl(answer.text);
  if (!url) {
    toast('Endereço inválido', { kind: 'warn' });
    return;
  }
  store.set('navegador', answer.value);
  report(await cmd('url', { text: url, k: answer.value === 'def' ? '' : answer.value }), 'Site aberto');
}

const APP_PRESETS = [
  ['Calculadora', 'calc'], ['Bloco de Notas', 'notepad'], ['Paint', 'mspaint'], ['Word', 'winword'],
  ['Excel', 'excel'], ['PowerPoint', 'powerpnt'], ['Chrome', 'chrome'], ['Edge', 'msedge'],
  ['Scratch', 'msedge https://scratch.mit.edu/projects/editor/'], ['Explorador', 'explorer'],
];

function myApps() {
  try {
    const list = JSON.parse(store.get('meusApps', '[]'));
    return Array.isArray(list) ? list.filter((a) => a && typeof a.n === 'string' && typeof a.c === 'string') : [];
  } catch {
    return [];
  }
}

async function openApp() {
  const own = myApps();
  const buttons = [['save', 'Abrir e salvar como atalho'], ['open', 'Abrir']];
  if (own.length) buttons.unshift(['forget', 'Esquecer meus atalhos']);
  const answer = await ask('Abrir aplicativo', 'Nome do programa ou caminho, com argumentos se precisar.', {
    field: 'text', placeholder: 'notepad', buttons, icon: 'app',
    presets: [...APP_PRESETS, ...own.map((a) => [a.n, a.c])],
  });
  if (!answer) return;
  if (answer.value === 'forget') {
    store.set('meusApps', '[]');
    toast('Atalhos esquecidos', { kind: 'ok' });
    return;
  }
  const command = answer.text.trim();
  if (!command) return;
  if (answer.value === 'save') await saveShortcut(command, own);
  report(await cmd('run', { text: command }), 'Aplicativo aberto');
}

async function saveShortcut(command, own) {
  const suggestion = command.split(/\s+/)[0].replace(/\.exe$/i, '');
  const name = await askText('Nome do atalho', '', { value: suggestion, buttons: [['ok', 'Salvar']] });
  if (!name || !name.trim()) return;
  const list = own.filter((a) => a.n !== name.trim());
  list.push({ n: name.trim(), c: command });
  store.set('meusApps', JSON.stringify(list));
}
