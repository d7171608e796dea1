'use strict';
// What the console sent a fake notebook, and a student's text that would run if the page ever
// inserted it as HTML.
const XSS = '<img src=x onerror="window.__hit=1">';

// The "cmd" messages the notebook receives from now on, in order.
function recordCommands(nb) {
  const commands = [];
  nb.ws.on('message', (data, isBinary) => {
    const msg = isBinary ? null : JSON.parse(data.toString('utf8'));
    if (msg?.t === 'cmd') commands.push(msg);
  });
  return commands;
}

// True once the page ran none of the XSS strings it was shown.
const noScriptRan = (page) => page.evaluate(() => window.__hit === undefined);

module.exports = { XSS, recordCommands, noScriptRan };
