'use strict';
// Loads panel scripts that only build text (no page needed) into a context of their own, as the
// browser would place them one after the other, and reads their top-level names.
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const SOURCE_ROOT = path.resolve(__dirname, '../../..');

function loadPanelScripts(files, globals = {}) {
  const context = vm.createContext({ TextEncoder, btoa, atob, crypto: globalThis.crypto, ...globals });
  for (const file of files) vm.runInContext(fs.readFileSync(path.join(SOURCE_ROOT, file), 'utf8'), context, { filename: file });
  return (name) => vm.runInContext(name, context);
}

module.exports = { loadPanelScripts };
