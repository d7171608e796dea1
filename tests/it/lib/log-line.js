'use strict';
// Both programs write log lines as "yyyy/mm/dd hh:mm:ss message". Matching whole lines keeps a
// message from passing for one that merely contains it.
const STAMP = String.raw`\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} `;

function escapeRegExp(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

// The line that holds exactly `message`.
function logLine(message) {
  return new RegExp(`^${STAMP}${escapeRegExp(message)}$`, 'm');
}

// A line that begins with `prefix`; group 1 is the rest of it.
function logLineStarting(prefix) {
  return new RegExp(`^${STAMP}${escapeRegExp(prefix)}(.*)$`, 'm');
}

// Every line that begins with `prefix`, as the rest of each line, in order.
function logLinesStarting(text, prefix) {
  return [...text.matchAll(new RegExp(logLineStarting(prefix).source, 'gm'))].map((m) => m[1]);
}

// How many lines of `text` contain `part` anywhere.
function countLinesWith(text, part) {
  return text.split('\n').filter((line) => line.includes(part)).length;
}

module.exports = { logLine, logLineStarting, logLinesStarting, countLinesWith };
