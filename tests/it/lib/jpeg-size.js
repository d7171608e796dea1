'use strict';
// The pixel size a JPEG declares in its start-of-frame marker, read independently of any codec.

// Start-of-frame markers are C0-CF except C4 (Huffman tables), C8 (reserved) and CC (arithmetic).
const isStartOfFrame = (marker) => marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker);

// {width, height}, or null when `buf` is not a JPEG with a readable frame header.
function jpegSize(buf) {
  if (buf.length < 4 || buf[0] !== 0xff || buf[1] !== 0xd8) return null;
  let i = 2;
  while (i + 9 <= buf.length) {
    if (buf[i] !== 0xff) return null;
    const marker = buf[i + 1];
    if (isStartOfFrame(marker)) return { height: buf.readUInt16BE(i + 5), width: buf.readUInt16BE(i + 7) };
    i += 2 + buf.readUInt16BE(i + 2);
  }
  return null;
}

module.exports = { jpegSize };
