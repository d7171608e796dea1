'use strict';
// The notebooks' open windows in the panel: the list each notebook last reported.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { useConsole } = require('./lib/panel-api');
const { waitUntil } = require('./lib/wait');

const ZERO_TIME = -62135596800000;

describe('panel windows API', () => {
  const room = useConsole();

  describe('/api/windows', () => {
    it('answers 404 for an unknown notebook, null before a list, then the list as reported', async () => {
      const unknown = await room.professor.http('GET', '/api/windows?id=nao-existe');
      assert.deepEqual([unknown.status, unknown.body], [404, '404 page not found']);
      const nb = await room.connect({ name: 'LAB-JANELAS' });
      const none = await room.professor.http('GET', `/api/windows?id=${nb.id}`);
      assert.deepEqual(JSON.parse(none.body), { at: ZERO_TIME, list: null });
      const list = [{ p: 'chrome.exe', w: '<script>x()</script> Aula', f: true }, { p: 'notepad.exe', w: 'sem título' }];
      nb.send({ t: 'windows', list });
      const reported = await waitUntil(async () => {
        const body = JSON.parse((await room.professor.http('GET', `/api/windows?id=${nb.id}`)).body);
        return body.list && body;
      }, { what: 'the window list' });
      assert.deepEqual(reported.list, list);
      assert.ok(Math.abs(reported.at - Date.now()) < 5000);
    });
  });
});
