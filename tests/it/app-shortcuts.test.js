'use strict';
// -instalar: shortcuts to start the console with the session and from the desktop, then a normal
// start that opens the panel. The sandbox path holds a blank so the shortcut has to quote it.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const path = require('node:path');
const { Professor } = require('./lib/professor');
const { Sandbox } = require('./lib/sandbox');
const { parseDesktopEntry, execArgs } = require('./lib/desktop-entry');

const OLD_SHORTCUT = '[Desktop Entry]\nType=Application\nName=Orbela\nExec=/opt/antigo/professor -abrir\n';

async function exists(file) {
  return fs.access(file).then(() => true, () => false);
}

describe('-instalar', () => {
  let sandbox;
  let professor;
  let shortcutDirs;

  before(async () => {
    sandbox = await Sandbox.create({ prefix: 'tavelo it-' });
    const home = await sandbox.mkdirOutside('home');
    const configHome = await sandbox.mkdirOutside('home', 'config');
    shortcutDirs = {
      autostart: await sandbox.mkdirOutside('home', 'config', 'autostart'),
      desktop: await sandbox.mkdirOutside('home', 'Desktop'),
    };
    for (const dir of Object.values(shortcutDirs)) await fs.writeFile(path.join(dir, 'Orbela.desktop'), OLD_SHORTCUT);
    professor = await Professor.start({ sandbox, args: ['-instalar'], env: { HOME: home, XDG_CONFIG_HOME: configHome } });
  });

  after(async () => {
    await professor?.stop();
    await sandbox?.cleanup();
  });

  for (const where of ['autostart', 'desktop']) {
    it(`creates Tavelo.desktop in the ${where} folder, starting this console with -abrir`, async () => {
      const entry = parseDesktopEntry(await fs.readFile(path.join(shortcutDirs[where], 'Tavelo.desktop'), 'utf8'));
      assert.equal(entry.Type, 'Application');
      assert.deepEqual(execArgs(entry.Exec), [sandbox.bin, '-abrir']);
      if (entry.Path !== undefined) assert.equal(entry.Path, sandbox.dataDir);
    });

    it(`removes the older Orbela.desktop from the ${where} folder`, async () => {
      assert.equal(await exists(path.join(shortcutDirs[where], 'Orbela.desktop')), false);
    });
  }

  it('logs the shortcuts, then serves and opens the panel', async () => {
    await professor.waitForLog(/atalhos criados \(iniciar com o Windows e area de trabalho\)\n/);
    assert.match(await sandbox.opener.waitForCall(), professor.openUrlPattern);
    assert.equal((await professor.http('GET', '/api/senha')).status, 200);
  });
});
