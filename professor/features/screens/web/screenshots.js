'use strict';
// Screenshots: asking the notebooks for one; each arrives as a download, but only within a minute
// of this page asking: a screenshot the teacher did not ask for from here is never downloaded.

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

registerTool('aula', tool('shot', 'camera', 'Print', 'Print|Tira uma foto da tela; ela baixa sozinha neste computador.', () => askShots(() => sendReport('shot', 'Print pedido…'))));

// A new screenshot of a notebook: downloaded when this page asked for it, and told of.
registerAnnouncement((v) => v.shotAt, (v) => {
  if (!v.shotName || !shotWanted()) return;
  const name = encodeURIComponent(v.shotName);
  if (!DEMO) download(`/api/shot?dl=1&name=${name}`, v.shotName);
  toast(`Print de ${nameOf(v)} baixado`, { kind: 'ok', text: v.shotName, link: { text: 'Abrir imagem', href: `/api/shot?name=${name}` } });
});
