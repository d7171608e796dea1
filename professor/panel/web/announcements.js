'use strict';
// New events announced once. A capability names the time of a notebook's latest event (null while
// there is none) and what to do when a later one arrives; what a notebook already had when this
// page first saw it is remembered, not announced.

const ANNOUNCEMENTS = [];

function registerAnnouncement(latestAt, tell) {
  ANNOUNCEMENTS.push({ latestAt, tell, seen: new Map() });
}

function announce(list) {
  for (const v of list) {
    for (const { latestAt, tell, seen } of ANNOUNCEMENTS) {
      const at = latestAt(v);
      if (!seen.has(v.id)) {
        seen.set(v.id, at);
      } else if (at !== null && (seen.get(v.id) === null || at > seen.get(v.id))) {
        seen.set(v.id, at);
        tell(v);
      }
    }
  }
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
