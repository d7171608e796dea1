'use strict';
// The frames a real agent sends, as the panel gets them from "/api/frame".
const { getBytes } = require('./panel-api');
const { jpegSize } = require('./jpeg-size');
const { waitUntil } = require('./wait');

// Helper start, the console's "conn" and a thumbnail pause, with room for a loaded machine.
const FRAME_WAIT_MS = 10000;

// The size of the first frame of notebook `id` on "/api/frame" that is `width` pixels wide.
function frameOfWidth(professor, id, width) {
  return waitUntil(async () => {
    const res = await getBytes(professor, `/api/frame?id=${id}`);
    const size = res.status === 200 ? jpegSize(res.body) : null;
    return size?.width === width ? size : null;
  }, { timeoutMs: FRAME_WAIT_MS, intervalMs: 200, what: `a ${width} px frame of ${id}` });
}

module.exports = { FRAME_WAIT_MS, frameOfWidth };
