'use strict';
// Reading "agente.cfg" the way the notebooks do, but strictly: tests also care about line order.

// Returns the [key, value] pairs in file order.
function parseAgentCfg(text) {
  return text.split('\n').filter((line) => line !== '').map((line) => {
    const eq = line.indexOf('=');
    if (eq < 0) throw new Error(`agente.cfg line without "=": ${JSON.stringify(line)}`);
    return [line.slice(0, eq), line.slice(eq + 1)];
  });
}

function cfgKeys(entries) {
  return entries.map(([key]) => key);
}

function cfgValue(entries, key) {
  const entry = entries.find(([k]) => k === key);
  return entry && entry[1];
}

module.exports = { parseAgentCfg, cfgKeys, cfgValue };
