'use strict';
// The notebooks' sound: silencing, restoring, the volume, and the volume on each card.

registerTool('som', 10, tool('mute', 'mute', 'Silenciar', 'Silenciar|Tira o som dos notebooks.', () => sendReport('mute', 'Som desligado')));
registerTool('som', 20, tool('unmute', 'speaker', 'Ativar som', 'Ativar som|Devolve o som dos notebooks.', () => sendReport('unmute', 'Som ligado'), { short: 'Som' }));
registerTool('som', 30, tool('vol', 'speakerHigh', 'Volume', 'Volume|Ajusta o volume de 0 a 100.', setVolume));
registerCardTag(90, volumeTag);
registerDemo({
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
