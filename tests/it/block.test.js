'use strict';
// Blocking a real agent's screen (stand-in) from the console: the block screen reaches the
// thumbnails and the notebook reports itself blocked.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { postJson, waitForAgent, getBytes } = require('./lib/panel-api');
const { consoleWithAgent } = require('./lib/console-with-agent');
const { FRAME_WAIT_MS, frameOfWidth } = require('./lib/screen-frames');
const { waitUntil } = require('./lib/wait');

describe('block with a real console and a real agent', () => {
  const room = consoleWithAgent();

  it('shows the block screen in the next thumbnail and reports the notebook blocked until "unblock"', async () => {
    const { professor, id } = room;
    await frameOfWidth(professor, id, 480);
    const before = (await getBytes(professor, `/api/frame?id=${id}`)).body;
    const res = await postJson(professor, '/api/cmd', { t: 'cmd', c: 'block', ids: [id] });
    assert.deepEqual([res.status, res.body], [200, '1']);
    // A still screen is re-sent as the same bytes; only the block screen can change the picture.
    await waitUntil(async () => {
      const now = await getBytes(professor, `/api/frame?id=${id}`);
      return now.status === 200 && !now.body.equals(before);
    }, { timeoutMs: FRAME_WAIT_MS, intervalMs: 200, what: 'a thumbnail that differs once blocked' });
    await waitForAgent(professor, id, (a) => a.blocked, 'the notebook reported blocked');
    await postJson(professor, '/api/cmd', { t: 'cmd', c: 'unblock', ids: [id] });
    await waitForAgent(professor, id, (a) => !a.blocked, 'the notebook reported unblocked');
  });
});
