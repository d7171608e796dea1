'use strict';
// The tabbed toolbar: its tables, its rendering and the everyday tools. A tab shows only the
// tools whose console side exists; a tab without tools is not shown.

const TABS = [
  ['aula', 'Aula'], ['abrir', 'Abrir'], ['bloquear', 'Bloquear sites'], ['arquivos', 'Arquivos'], ['som', 'Som'],
  ['agenda', 'Agenda'], ['protecao', 'Proteção'], ['manut', 'Manutenção'], ['sistema', 'Sistema'],
];
const GROUP_LABEL = { aula: 'Tela' };

const SHORT = {
  msg: 'Aviso', wins: 'Programas', closewin: 'Fechar', url: 'Site', app: 'Aplicativo', unmute: 'Som',
  polrel: 'Liberar', pollock: 'Travar', novarede: 'Nova rede',
};

const PROT_ITEMS = [
  ['store', 'Microsoft Store e winget', 'Impede instalar aplicativos da loja ou pelo winget.'],
  ['camera', 'Câmera', 'Desliga a câmera para todos os programas.'],
  ['config', 'Configurações e Painel de Controle', 'Impede mudar as configurações do Windows.'],
  ['wallpaper', 'Papel de parede', 'O aluno não troca o papel de parede.'],
  ['lockscreen', 'Tela de bloqueio', 'O aluno não troca a imagem da tela de bloqueio.'],
  ['usb', 'Pen drive e celular', 'Bloqueia pen drives, HDs externos e celulares como disco.'],
  ['hotspot', 'Hotspot e compartilhamento de internet', 'Impede transformar o notebook em roteador.'],
  ['bigdl', 'Downloads grandes (acima de 100 MB)', 'Apaga downloads muito grandes.'],
  ['exec', 'Executar programas das pastas do aluno', 'Programas baixados ou trazidos no pen drive não abrem.'],
  ['cmd', 'Prompt de Comando (CMD)', 'O aluno não abre o Prompt de Comando.'],
  ['powershell', 'PowerShell', 'O aluno não abre o PowerShell.'],
];
const PROT_NAMES = Object.fromEntries(PROT_ITEMS.map(([key, name]) => [key, name]));
const PROT_DEFAULT = PROT_ITEMS.map(([key]) => key).filter((key) => key !== 'powershell');

const tool = (id, icon, label, tip, fn, danger = false) => ({ id, icon, label, tip, fn, danger });

const TOOLS = {
  aula: [
    tool('block', 'lock', 'Bloquear', 'Bloquear|Cobre a tela e trava mouse e teclado.', () => sendReport('block', 'Bloqueio enviado')),
    tool('unblock', 'unlock', 'Desbloquear', 'Desbloquear|Libera a tela dos alunos.', () => sendReport('unblock', 'Desbloqueio enviado')),
    '-',
    tool('msg', 'message', 'Enviar aviso', 'Enviar aviso|Mostra uma mensagem na tela inteira do aluno.', sendNotice),
    tool('msgclear', 'messageOff', 'Apagar aviso', 'Apagar aviso|Fecha o aviso que está na tela.', () => sendReport('msgclear', 'Aviso apagado')),
    '-',
    tool('wins', 'apps', 'Ver programas', 'Ver programas|Lista as janelas abertas em cada notebook.', showWindows),
    tool('shot', 'camera', 'Print', 'Print|Tira uma foto da tela; ela baixa sozinha neste computador.', () => sendReport('shot', 'Print pedido…')),
    tool('closewin', 'closeAll', 'Fechar janelas', 'Fechar janelas|Fecha os programas abertos pelo aluno.',
      () => cmd('closewin', { text: 'force' }, CONFIRM.closewin).then((n) => report(n, 'Janelas fechadas'))),
  ],
  abrir: [
    tool('url', 'globe', 'Abrir site', 'Abrir site|Abre um endereço no navegador dos alunos.', openSite),
    tool('app', 'app', 'Abrir aplicativo', 'Abrir aplicativo|Abre um programa nos notebooks.', openApp),
  ],
  som: [
    tool('mute', 'mute', 'Silenciar', 'Silenciar|Tira o som dos notebooks.', () => sendReport('mute', 'Som desligado')),
    tool('unmute', 'speaker', 'Ativar som', 'Ativar som|Devolve o som dos notebooks.', () => sendReport('unmute', 'Som ligado')),
    tool('vol', 'speakerHigh', 'Volume', 'Volume|Ajusta o volume de 0 a 100.', setVolume),
  ],
  protecao: [
    tool('polrel', 'timer', 'Liberar travas', 'Liberar travas|Libera as travas por alguns minutos.', releaseLocks),
    tool('pollock', 'lock', 'Travar agora', 'Travar agora|Volta a travar o que estava liberado.', () => sendReport('pollock', 'Travas religadas')),
  ],
  sistema: [
    tool('novarede', 'server', 'Avisar nova rede', 'Avisar nova rede|Diz aos notebooks o novo endereço deste computador.', announceNewAddress),
    '-',
    tool('logoff', 'logout', 'Logoff', 'Logoff|Encerra a sessão do aluno.', () => confirmed('logoff', 'logoff'), true),
    tool('restart', 'restart', 'Reiniciar', 'Reiniciar|Reinicia os notebooks.', () => confirmed('restart', 'restart'), true),
    tool('off', 'power', 'Desligar', 'Desligar|Desliga os notebooks.', () => confirmed('off', 'shutdown'), true),
  ],
};

const CONFIRM = {
  closewin: { title: 'Fechar janelas?', text: 'Os navegadores fecham mesmo que o aluno não responda. Outros programas com trabalho não salvo perguntam antes de fechar.', button: 'Fechar janelas' },
  logoff: { title: 'Fazer logoff?', text: 'O aluno perde o que não estiver salvo.', button: 'Fazer logoff', danger: true },
  restart: { title: 'Reiniciar?', text: 'Os notebooks reiniciam em 5 segundos.', button: 'Reiniciar', danger: true },
  off: { title: 'Desligar?', text: 'Os notebooks desligam em 5 segundos.', button: 'Desligar', danger: true },
};

const tabLabel = (key) => GROUP_LABEL[key] ?? TABS.find(([k]) => k === key)?.[1] ?? key;
const tabsWithTools = () => TABS.filter(([key]) => (TOOLS[key] ?? []).some((t) => t !== '-'));

function activeTab() {
  const stored = store.get('tab', 'aula');
  return tabsWithTools().some(([key]) => key === stored) ? stored : 'aula';
}

function toolButton(t) {
  return el('button', {
    id: `t_${t.id}`, type: 'button', class: `tool${t.danger ? ' danger' : ''}`, 'data-tip': t.tip,
    onclick: (e) => { e.currentTarget.blur(); t.fn(); },
  }, icoEl(t.icon), el('span', { text: SHORT[t.id] ?? t.label }));
}

function renderTools() {
  const current = activeTab();
  const tabs = tabsWithTools().map(([key]) => el('button', {
    type: 'button', class: 'tab', role: 'tab', 'aria-selected': String(key === current), text: tabLabel(key),
    onclick: () => chooseTab(key),
  }));
  const logo = el('span', { class: 'logo' }, icoEl('logo'), 'Tavelo');
  const search = el('button', {
    id: 't_busca', type: 'button', class: 'search-btn', 'aria-label': 'Buscar notebook',
    'data-tip': 'Buscar notebook|Mostra só os notebooks com o nome, usuário ou IP digitado.', onclick: toggleSearch,
  }, icoEl('search'));
  $('#tabsRow').replaceChildren(logo, ...tabs, search);
  $('#toolsRow').replaceChildren(...TOOLS[current].filter((t) => t !== '-').map(toolButton));
}

function chooseTab(key) {
  if (key === activeTab()) {
    $('#toolsRow').hidden = !$('#toolsRow').hidden;
    return;
  }
  store.set('tab', key);
  $('#toolsRow').hidden = false;
  renderTools();
}

function toggleSearch() {
  const field = $('#search');
  field.hidden = !field.hidden;
  if (field.hidden) {
    field.value = '';
    setQuery('');
  } else {
    field.focus();
  }
}

async function sendReport(c, what) {
  report(await cmd(c), what);
}

function confirmed(toolId, c) {
  return cmd(c, {}, CONFIRM[toolId]).then((n) => report(n, 'Comando enviado'));
}

async function sendNotice() {
  const text = await askText('Enviar aviso', 'O aviso cobre a tela do aluno até ele clicar em “Entendi”.',
    { field: 'area', placeholder: 'Digite a mensagem…', buttons: [['ok', 'Enviar']], icon: 'message' });
  if (!text || !text.trim()) return;
  report(await cmd('msg', { text: text.trim() }), 'Aviso enviado');
}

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

async function setVolume() {
  const text = await askText('Volume', 'De 0 (mudo) a 100.', { value: '50', buttons: [['ok', 'Aplicar']], icon: 'speakerHigh' });
  if (text === null || !/^\s*\d{1,3}\s*$/.test(text)) return;
  const level = Number(text);
  if (level > 100) return;
  const n = await cmd('volume', { d: level });
  if (n !== null && level > 0) await cmd('unmute');
  report(n, `Volume em ${level}%`);
}

// "45 min", "2 h", "1h30".
function durationText(minutes) {
  if (minutes < 60) return `${minutes} min`;
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest ? `${hours}h${String(rest).padStart(2, '0')}` : `${hours} h`;
}

async function releaseLocks() {
  const text = await askText('Liberar travas', 'Por quantos minutos? Depois as travas voltam sozinhas.', {
    value: '15', presets: [15, 30, 60, 90, 120].map((m) => [durationText(m), String(m)]), buttons: [['ok', 'Liberar']], icon: 'timer',
  });
  if (text === null) return;
  const minutes = Number(text.replace(/\D/g, '') || 0);
  if (minutes < 1 || minutes > 120) {
    toast('Tempo inválido', { kind: 'warn' });
    return;
  }
  report(await cmd('polrelease', { d: minutes }), `Travas liberadas por ${durationText(minutes)}`);
}

async function announceNewAddress() {
  if (!targetIds().length) return warnNoTarget();
  const text = await askText('Avisar nova rede', 'O endereço IP que este computador terá na nova rede (com :porta se não for a padrão).',
    { placeholder: '192.168.0.10', buttons: [['ok', 'Avisar']], icon: 'server' });
  if (text === null) return;
  const address = text.trim();
  if (!/^\d{1,3}(\.\d{1,3}){3}(:\d+)?$/.test(address)) {
    toast('Endereço inválido', { kind: 'warn' });
    return;
  }
  report(await cmd('setserver', { text: address }), 'Novo endereço avisado');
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
  const rows = list.map((w) => `<tr${w.f ? ' class="fg"' : ''}><td>${esc(w.p)}</td><td>${esc(w.w)}${w.f ? ' ◄ em uso' : ''}</td></tr>`);
  return `${heading}<table><thead><tr><th>Programa</th><th>Janela</th></tr></thead><tbody>${rows.join('')}</tbody></table>`;
}

let toolsResizeTimer = 0;
window.addEventListener('resize', () => {
  clearTimeout(toolsResizeTimer);
  toolsResizeTimer = setTimeout(renderTools, 150);
});
