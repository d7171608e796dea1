'use strict';
// Reading desktop entry files (the shortcuts the console installs) as a desktop would.

// Key-value pairs of the [Desktop Entry] group.
function parseDesktopEntry(text) {
  const entry = {};
  let inGroup = false;
  for (const line of text.split('\n')) {
    if (/^\[.*\]$/.test(line)) inGroup = line === '[Desktop Entry]';
    else if (inGroup && line.includes('=') && !line.startsWith('#')) {
      const eq = line.indexOf('=');
      entry[line.slice(0, eq).trim()] = line.slice(eq + 1).trim();
    }
  }
  return entry;
}

// Splits an Exec value into arguments: blanks separate them, double quotes group them and inside
// quotes a backslash escapes the next character. The value's own "\\" escaping comes first.
function execArgs(exec) {
  const value = exec.replace(/\\(.)/g, (_, c) => (c === '\\' ? '\\' : `\\${c}`));
  const args = [];
  let current = null;
  let quoted = false;
  for (let i = 0; i < value.length; i++) {
    const c = value[i];
    if (quoted && c === '\\') current += value[++i];
    else if (c === '"') {
      quoted = !quoted;
      current ??= '';
    } else if (c === ' ' && !quoted) {
      if (current !== null) args.push(current);
      current = null;
    } else current = (current ?? '') + c;
  }
  if (quoted) throw new Error(`unterminated quote in Exec=${exec}`);
  if (current !== null) args.push(current);
  return args;
}

module.exports = { parseDesktopEntry, execArgs };
