'use strict';
// The notebooks' sound: silencing, restoring, the volume, and the volume on each card.

registerTool('som', tool('mute', 'mute', 'Silenciar', 'Silenciar|Tira o som dos notebooks.', () => sendReport('mute', 'Som desligado')));
registerTool('som', tool('unmute', 'speaker', 'Ativar som', 'Ativar som|Devolve o som dos notebooks.', () => sendReport('unmute', 'Som ligado'), { short: 'Som' }));
registerTool('som', tool('vol', 'speakerHigh', 'Volume', 'Volume|Ajusta o volume de 0 a 100.', setVolume));
registerCardTag('volume', volumeTag);
registerDemo({
  fields: (v, index) => ({ muted: index === 4, vol: index === 9 ? 85 : 40 }),
  effects: {
    mute: (v) => { v.muted = true; },
    unmute: (v) => { v.muted = false; },
    volume: (v, msg) => { v.vol = msg.d ?? 0; },
  },
});

async function setVolume() {
  const text = await askText('Volume', 'De 0 (mudo) a 100.', { value: '50', buttons: [['ok', 'Aplicar']], icon: 'speakerHigh' });
  if (text === null || !/^\s*\d{1,3}\s*$/.test(text)) return;
  const level = Number(text);
  if (level > 100) return;
  const n = await cmd('volume', { d: level });
  if (n !== null && level > 0) await cmd('unmute');
  report(n, `Volume em ${level}%`);
}

function volumeTag(v) {
  if (v.vol < 0) return { icon: v.muted ? 'mute' : 'speaker', text: '?', tip: 'Volume|Ainda desconhecido.' };
  if (v.muted) return { icon: 'mute', text: `${v.vol}%`, tip: 'Som desligado|' };
  const high = v.vol >= 70;
  return { icon: high ? 'speakerHigh' : 'speaker', text: `${v.vol}%`, cls: high ? 'high' : '', tip: 'Volume|' };
}

// ---- the room's volume limit -------------------------------------------------------------------

const VOLUME_LIMIT_PRESETS = [['Sem limite', '100'], ['80%', '80'], ['70%', '70'], ['50%', '50'], ['30%', '30']];
const VOLUME_CHIP_REFRESH_MS = 15000;
let demoVolumeLimit = 100;

registerTool('som', tool('volmax', 'speakerHigh', 'Limite de volume',
  'Limite de volume|O volume mais alto que os alunos podem usar, em todos os notebooks.', setVolumeLimit, { short: 'Limite' }));
registerDemo({ get: { '/api/volmax': () => ({ max: demoVolumeLimit }) } });

const volumeChip = el('span', { id: 'chipVolMax', class: 'chip', hidden: true,
  'data-tip': 'Limite de volume|Os alunos não passam deste volume.' });
registerChip('volumeLimit', volumeChip);

function showVolumeLimit(max) {
  setHidden(volumeChip, !(max < 100));
  setText(volumeChip, `Volume até ${max}%`);
}

async function refreshVolumeChip() {
  try {
    showVolumeLimit((await getJson('/api/volmax')).max);
  } catch {
    // retried at the next refresh
  }
}

async function setVolumeLimit() {
  let current = 100;
  try {
    current = (await getJson('/api/volmax')).max;
  } catch (err) {
    return toast('Limite de volume indisponível', { kind: 'bad', text: err.message });
  }
  const text = await askText('Limite de volume', 'O volume mais alto nos notebooks, de 0 a 100 (100: sem limite).',
    { value: String(current), presets: VOLUME_LIMIT_PRESETS, buttons: [['ok', 'Aplicar']], icon: 'speakerHigh' });
  if (text === null) return;
  if (!/^\s*\d{1,3}\s*$/.test(text) || Number(text) > 100) return toast('Valor inválido', { kind: 'warn', text: 'Use um número de 0 a 100.' });
  const max = Number(text);
  try {
    await api('/api/volmax', { max });
    if (DEMO) demoVolumeLimit = max;
  } catch (err) {
    return toast('Não consegui salvar', { kind: 'bad', text: err.message });
  }
  showVolumeLimit(max);
  toast(max < 100 ? `Volume até ${max}%` : 'Volume sem limite', { kind: 'ok', text: 'Vale para todos os notebooks, também os que ligarem depois.' });
}

refreshVolumeChip();
setInterval(refreshVolumeChip, VOLUME_CHIP_REFRESH_MS);
