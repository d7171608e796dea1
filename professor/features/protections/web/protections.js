'use strict';
// The locks the release password lifts: what each lock is, releasing them for a while, locking
// again, and the locks tag on each card.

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

registerTool('protecao', 10, tool('polrel', 'timer', 'Liberar travas', 'Liberar travas|Libera as travas por alguns minutos.', releaseLocks, { short: 'Liberar' }));
registerTool('protecao', 20, tool('pollock', 'lock', 'Travar agora', 'Travar agora|Volta a travar o que estava liberado.', () => sendReport('pollock', 'Travas religadas'),
  { short: 'Travar' }));
registerCardTag(40, (v, now) => v.polOn && protectionTag(v, now));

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
