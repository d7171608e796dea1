'use strict';
// Where a notebook's latest frame is, for the card, the live view and whoever shows a student's
// screen (a help request's notice); in the demonstration, a drawn desktop (demo.js).

function frameUrl(id) {
  if (DEMO) return demoFrame(id);
  return `/api/frame?id=${encodeURIComponent(id)}&t=${Date.now()}`;
}

lend('screens', { frameUrl });
