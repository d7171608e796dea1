'use strict';
// The notebooks' screens in the panel: the latest frame of each notebook and the stored
// screenshots, against the real console and fake notebooks.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { waitForAgent, getBytes, useConsole } = require('./lib/panel-api');
const { waitUntil } = require('./lib/wait');

const SHOT = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0xff, 0xd9]);

const seed = {
  'capturas/LAB_20240101_101010.jpg': SHOT,
  'fora.jpg': 'not a screenshot',
};

describe('panel screens API', () => {
  const room = useConsole({ seed });

  describe('/api/frame', () => {
    it('answers 404 for an unknown notebook and before the first frame, then serves the latest frame', async () => {
      const nb = await room.connect({ name: 'LAB-FRAME' });
      for (const id of ['nao-existe', nb.id, '']) {
        const res = await room.professor.http('GET', `/api/frame?id=${id}`);
        assert.deepEqual([res.status, res.body], [404, '404 page not found'], `id ${id}`);
      }
      const first = Buffer.from([0xff, 0xd8, 1, 2, 3, 0x00, 0x80, 0xff]);
      const second = Buffer.concat([first, Buffer.from('segundo')]);
      nb.sendBinary(1, first);
      nb.sendBinary(1, second);
      const res = await waitUntil(async () => {
        const r = await getBytes(room.professor, `/api/frame?id=${nb.id}&t=1`);
        return r.status === 200 && r.body.equals(second) && r;
      }, { what: 'the second frame to be served' });
      assert.equal(res.headers.get('content-type'), 'image/jpeg');
      assert.equal(res.headers.get('cache-control'), 'no-store');
      const view = await waitForAgent(room.professor, nb.id);
      assert.ok(view.ageMs >= 0 && view.ageMs < 5000, `ageMs ${view.ageMs}`);
    });
  });


  describe('/api/shot', () => {
    const cases = [
      ['the file by its name', 'LAB_20240101_101010.jpg', 200],
      ['the last element of a path', 'x/y/LAB_20240101_101010.jpg', 200],
      ['a name with upper-case .JPG', 'LAB_20240101_101010.JPG', 404],
      ['a name ending in .png after .jpg', 'LAB_20240101_101010.jpg.png', 404],
      ['a file outside the screenshots folder', '../fora.jpg', 404],
      ['a missing file', 'nada.jpg', 404],
    ];
    for (const [what, name, status] of cases) {
      it(`answers ${status} for ${what}`, async () => {
        const res = await getBytes(room.professor, `/api/shot?name=${encodeURIComponent(name)}`);
        assert.equal(res.status, status);
        if (status === 200) {
          assert.ok(res.body.equals(SHOT));
          assert.equal(res.headers.get('content-type'), 'image/jpeg');
          assert.equal(res.headers.get('content-disposition'), null);
        }
      });
    }

    it('offers a download with dl=1 and serves byte ranges', async () => {
      const res = await getBytes(room.professor, '/api/shot?dl=1&name=LAB_20240101_101010.jpg');
      assert.equal(res.headers.get('content-disposition'), 'attachment; filename="LAB_20240101_101010.jpg"');
      const part = await getBytes(room.professor, '/api/shot?name=LAB_20240101_101010.jpg', { Range: 'bytes=2-5' });
      assert.equal(part.status, 206);
      assert.ok(part.body.equals(SHOT.subarray(2, 6)));
      assert.equal(part.headers.get('content-range'), `bytes 2-5/${SHOT.length}`);
    });
  });
});
