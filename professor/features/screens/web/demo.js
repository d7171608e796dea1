'use strict';
// The demonstration's screens: a desktop with a window and a taskbar for each invented notebook.

const demoFrames = new Map();

// Drawn once per notebook.
function demoFrame(id) {
  if (!demoFrames.has(id)) {
    const v = demoRoom().find((a) => a.id === id) ?? { host: id, user: '' };
    const n = Number(id.replace(/\D/g, '')) || 1;
    const canvas = el('canvas', { width: 480, height: 300 });
    const g = canvas.getContext('2d');
    const sky = g.createLinearGradient(0, 0, 480, 300);
    sky.addColorStop(0, `hsl(${n * 29}, 55%, 45%)`);
    sky.addColorStop(1, `hsl(${n * 29 + 60}, 55%, 25%)`);
    g.fillStyle = sky;
    g.fillRect(0, 0, 480, 300);
    g.fillStyle = '#f4f6fa';
    g.fillRect(60, 40, 300, 190);
    g.fillStyle = '#2563eb';
    g.fillRect(60, 40, 300, 22);
    g.fillStyle = '#1c2433';
    g.font = '16px sans-serif';
    g.fillText(v.user, 76, 96);
    g.fillRect(76, 112, 200, 6);
    g.fillRect(76, 128, 240, 6);
    g.fillStyle = 'rgba(20,24,32,.85)';
    g.fillRect(0, 276, 480, 24);
    g.fillStyle = '#fff';
    g.font = '13px sans-serif';
    g.fillText(v.host, 10, 293);
    demoFrames.set(id, canvas.toDataURL('image/jpeg', 0.8));
  }
  return demoFrames.get(id);
}
