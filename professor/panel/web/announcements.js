'use strict';
// New events announced once: a screenshot this page asked for (downloaded), a delivery, a help request (beep). What a
// notebook already had when this page first saw it is remembered, not announced.

const shotSeen = new Map();
const delSeen = new Map();
const helpSeen = new Map();
const helpNotices = new Map(); // identifier -> the help warning still on screen

function announce(list) {
  for (const v of list) {
    if (!shotSeen.has(v.id)) {
      shotSeen.set(v.id, v.shotAt);
      delSeen.set(v.id, v.delAt);
      if (v.help) helpSeen.set(v.id, v.helpAt);
      continue;
    }
    if (v.shotAt > shotSeen.get(v.id)) announceShot(v);
    if (v.delAt > delSeen.get(v.id)) announceDelivery(v);
    if (v.help && v.helpAt > (helpSeen.get(v.id) ?? -Infinity)) announceHelp(v);
    if (!v.help) dismissHelp(v.id);
  }
}

function announceShot(v) {
  shotSeen.set(v.id, v.shotAt);
  if (!v.shotName || !shotWanted()) return;
  const name = encodeURIComponent(v.shotName);
  if (!DEMO) download(`/api/shot?dl=1&name=${name}`, v.shotName);
  toast(`Print de ${nameOf(v)} baixado`, { kind: 'ok', text: v.shotName, link: { text: 'Abrir imagem', href: `/api/shot?name=${name}` } });
}

function announceDelivery(v) {
  delSeen.set(v.id, v.delAt);
  toast(`${nameOf(v)} entregou um arquivo`, { kind: 'info', text: v.delName, link: { text: 'Ver entregas', onClick: () => showDeliveries() } });
}

function announceHelp(v) {
  helpSeen.set(v.id, v.helpAt);
  beep();
  dismissHelp(v.id);
  helpNotices.set(v.id, toast(`${nameOf(v)} pediu ajuda!`, { kind: 'warn', image: frameUrl(v.id), ms: 0 }));
}

function dismissHelp(id) {
  helpNotices.get(id)?.remove();
  helpNotices.delete(id);
}

let audio = null;

// 880 Hz for 0.35 s. Browsers keep sound off until the teacher first touches the page; the
// warning itself still shows.
function beep() {
  try {
    audio ??= new AudioContext();
    audio.resume?.();
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.frequency.value = 880;
    gain.gain.value = 0.2;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.35);
  } catch {
    // no audio output on this computer
  }
}
document.addEventListener('pointerdown', () => audio?.resume?.(), { passive: true });
