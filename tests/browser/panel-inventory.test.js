'use strict';
// "Inventário" against the real console with a fake notebook: the table shows the reported facts
// as text, a row's count opens its programs, the spreadsheets keep formulas inert, and "Atualizar
// agora" asks the target.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const { usePanelRoom } = require('./lib/panel-room');
const { waitUntil } = require('../it/lib/wait');
const { postJson } = require('../it/lib/panel-api');
const { XSS, recordCommands, noScriptRan } = require('./lib/notebook-commands');

describe('panel inventory', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;
  let commands;

  usePanelRoom({
    notebooks: ['PC-INV'], tab: 'Manutenção', beforeOpen: ([inv], opened) => reportInventory(inv, opened.professor),
  }, (started) => ({ room, page, notebooks: [nb] } = started));

  // The console takes a notebook's inventory only when it asked for it.
  async function reportInventory(inv, professor) {
    commands = recordCommands(inv);
    await postJson(professor, '/api/inventario', { ids: [inv.id] });
    inv.send({ t: 'inventario', text: JSON.stringify({ fabricante: 'ACME', modelo: XSS, processador: 'CPU', ramGB: 8, discoGB: 256, livreGB: 100,
      bateria: 42, windows: 'Windows 11', programas: [{ n: '=CMD()', v: '1' }, { n: 'Editor', v: '2' }] }) });
  }

  const dialog = (id) => page.locator(`.dialog[data-activity="${id}"]`);

  it('lists the facts as text and asks for a new collection', async () => {
    await page.click('#t_inventario');
    await dialog('inventario').getByRole('cell', { name: `ACME ${XSS}` }).waitFor();
    assert.equal(await dialog('inventario').locator('img').count(), 0);
    assert.ok(await noScriptRan(page));
    await dialog('inventario').getByRole('button', { name: 'Atualizar agora' }).click();
    await waitUntil(() => commands.some((c) => c.c === 'inventario'), { timeoutMs: 5000, what: 'the collection asked' });
  });

  it('exports the programs with formulas made inert and opens a notebook\'s programs', async () => {
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      dialog('inventario').getByRole('button', { name: 'Planilha dos programas' }).click(),
    ]);
    assert.match(download.suggestedFilename(), /^programas-\d{4}-\d{2}-\d{2}\.csv$/);
    const text = await fs.readFile(await download.path(), 'utf8');
    assert.ok(text.includes(`"PC-INV";"'=CMD()";"1"\r\n"PC-INV";"Editor";"2"\r\n`), text);
    await dialog('inventario').getByRole('button', { name: '2', exact: true }).click();
    await dialog('programas').getByRole('cell', { name: '=CMD()' }).waitFor();
  });
});
