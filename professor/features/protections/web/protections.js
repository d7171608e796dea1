'use strict';
// Protections: which locks the room's notebooks enforce (the editor), releasing them for a while,
// releasing the pen drive, locking again, and the locks tag on each card.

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

registerTool('protecao', tool('prot', 'lock', 'Proteção', 'Proteção|Escolha o que fica travado em todos os notebooks.', editProtections));
registerTool('protecao', tool('polrel', 'timer', 'Liberar travas', 'Liberar travas|Libera as travas por alguns minutos.', releaseLocks, { short: 'Liberar' }));
registerTool('protecao', tool('usbrel', 'unlock', 'Liberar pen drive', 'Liberar pen drive|Libera só o pen drive por 15 minutos.', releaseUsb,
  { short: 'Liberar USB' }));
registerTool('protecao', tool('pollock', 'lock', 'Travar agora', 'Travar agora|Volta a travar o que estava liberado.', () => sendReport('pollock', 'Travas religadas'),
  { short: 'Travar' }));
registerCardTag('locks', (v, now) => v.polOn && protectionTag(v, now));
registerDemo({ fields: () => ({ polItems: ['usb', 'exec'], polUntil: 0, usbUntil: 0, polOn: true }), get: { '/api/protecao': () => ({ items: [], set: false }) } });

// The items the notebooks enforce: the stored choice, or the notebooks' default when none.
async function protectionChoice() {
  const state = await getJson('/api/protecao');
  return { set: state.set === true, items: state.set ? (state.items ?? []) : PROT_DEFAULT };
}

function protectionRow([key, name, about], checked) {
  const box = el('input', { type: 'checkbox', value: key, 'aria-label': name });
  box.checked = checked;
  return el('label', { class: 'protItem' }, box, el('span', {}, el('b', { text: name }), el('small', { text: about })));
}

async function editProtections() {
  let choice;
  try {
    choice = await protectionChoice();
  } catch (err) {
    return toast('Proteção indisponível', { kind: 'bad', text: err.message });
  }
  const rows = el('div', { class: 'protItems' }, ...PROT_ITEMS.map((item) => protectionRow(item, choice.items.includes(item[0]))));
  const note = choice.set ? [] : [el('p', { class: 'protNote', text: 'Nada foi escolhido ainda: os notebooks já usam o padrão marcado abaixo.' })];
  const apply = async () => {
    const items = [...rows.querySelectorAll('input:checked')].map((box) => box.value);
    try {
      await api('/api/protecao', { items });
      dialog.finish(null);
      toast('Proteção aplicada', { kind: 'ok', text: items.length ? `${items.length} trava(s) em todos os notebooks.` : 'Nenhuma trava nos notebooks.' });
    } catch (err) {
      toast('Proteção não salva', { kind: 'bad', text: err.message });
    }
  };
  const dialog = el('div', { class: 'dialog', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Proteção' },
    ...dialogHeader('Proteção', 'O que fica travado em todos os notebooks.', 'lock'), ...note, rows,
    el('div', { class: 'actions' },
      el('button', { type: 'button', text: 'Cancelar', onclick: () => dialog.finish(null) }),
      el('button', { type: 'button', class: 'primary', text: 'Aplicar a todos', onclick: apply })));
  showModal(dialog);
}

async function releaseUsb() {
  let choice;
  try {
    choice = await protectionChoice();
  } catch {
    choice = { items: PROT_DEFAULT };  // the console is away: the notebooks' default
  }
  if (!choice.items.includes('usb')) return toast('O pen drive não está travado', { kind: 'warn' });
  report(await cmd('usbrelease', { d: 15 }), `Pen drive liberado por ${durationText(15)}`);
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

const hhmm = (unixSeconds) => new Date(unixSeconds * 1000).toLocaleTimeString('pt-BR', { hour: '2-digit', minute: '2-digit' });

function protectionTag(v, now) {
  if (v.polUntil * 1000 > now) return { icon: 'unlock', text: `até ${hhmm(v.polUntil)}`, cls: 'warn', tip: 'Travas liberadas|Voltam sozinhas no horário mostrado.' };
  if (v.usbUntil * 1000 > now) return { icon: 'unlock', text: `USB ${hhmm(v.usbUntil)}`, cls: 'warn', tip: 'Pen drive liberado|Volta a travar no horário mostrado.' };
  const names = (v.polItems ?? []).map((k) => PROT_NAMES[k] ?? k);
  return { icon: 'lock', tip: `Travas ligadas|${names.join(', ') || 'nenhuma'}` };
}
