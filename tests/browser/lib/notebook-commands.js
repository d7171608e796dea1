'use strict';
// What the console sent a fake notebook, and a student's text that would run if the page ever
// inserted it as HTML.
const XSS = '<img src=x onerror="window.__hit=1">';

// Calls `handle(msg)` for every "cmd" message the notebook receives from now on whose command is
// in `only` (every one without it).
function onCommands(nb, handle, only = null) {
  nb.ws.on('message', (data, isBinary) => {
    const msg = isBinary ? null : JSON.parse(data.toString('utf8'));
    if (msg?.t === 'cmd' && (!only || only.includes(msg.c))) handle(msg);
  });
}

// The "cmd" messages the notebook receives from now on (those in `only`), in order.
function recordCommands(nb, only = null) {
  const commands = [];
  onCommands(nb, (msg) => commands.push(msg), only);
  return commands;
}

// A notebook that answers every remote command after a moment, as a real one would; `onAsked`
// sees each command first.
function answerExec(nb, answer, { delayMs = 300, onAsked = () => {} } = {}) {
  onCommands(nb, (msg) => {
    onAsked(msg);
    setTimeout(() => nb.send({ t: 'execout', k: msg.k, ...answer }), delayMs);
  }, ['exec']);
}

// True once the page ran none of the XSS strings it was shown.
const noScriptRan = (page) => page.evaluate(() => window.__hit === undefined);

module.exports = { XSS, onCommands, recordCommands, answerExec, noScriptRan };
