'use strict';
// Screenshots: asking the notebooks for one; each arrives as a download (see announcements.js),
// but only within a minute of this page asking: a screenshot the teacher did not ask for from
// here is never downloaded.

const SHOT_ANSWER_MS = 60000;
let shotsAskedAt = -Infinity;

// Sends "shot" through `send` and opens the minute in which screenshots are downloaded.
function askShots(send) {
  shotsAskedAt = Date.now();
  return send();
}

function shotWanted() {
  return Date.now() - shotsAskedAt <= SHOT_ANSWER_MS;
}

registerTool('aula', 60, tool('shot', 'camera', 'Print', 'Print|Tira uma foto da tela; ela baixa sozinha neste computador.', () => askShots(() => sendReport('shot', 'Print pedido…'))));
