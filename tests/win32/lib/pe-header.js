'use strict';
// The subsystem field of a Windows program's PE header: whether it is a GUI program (no console
// window) or a console one.
const assert = require('node:assert/strict');

const IMAGE_SUBSYSTEM_WINDOWS_GUI = 2;
const IMAGE_SUBSYSTEM_WINDOWS_CUI = 3;

function peSubsystem(image) {
  const pe = image.readUInt32LE(0x3c);
  assert.equal(image.toString('latin1', pe, pe + 4), 'PE\0\0');
  return image.readUInt16LE(pe + 24 + 68);  // after the signature and file header, in the optional header
}

module.exports = { peSubsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI, IMAGE_SUBSYSTEM_WINDOWS_CUI };
