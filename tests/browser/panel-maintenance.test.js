'use strict';
// Installing software and cleaning up, from the panel through the real console to real agents on
// the stand-in, whose PowerShell answers from canned outputs: the script lands in "Recebidos", its
// starter runs as a remote command, the installer follows only to the notebooks that answered
// "iniciado", and the result dialogs tell each outcome apart.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs/promises');
const path = require('node:path');
const { PanelRoom } = require('./lib/panel-room');
const { Agente, agentCfgText, HELPER_LOG } = require('../it/lib/agente');
const { waitForAgent } = require('../it/lib/panel-api');
const { waitUntil } = require('../it/lib/wait');
const { installFakePowershell, setPowershellAnswers, powershellRuns } = require('../it/lib/fake-powershell');

const NAMES = ['PC-A', 'PC-B', 'PC-C', 'PC-D'];
const STARTER = "'iniciado'";  // a text only the starter holds
const LOG_READ = "'sem registro'";  // likewise, the log read
const STARTED = { when: STARTER, out: 'iniciado\r\n' };
const NOT_STARTED = { when: STARTER, out: 'sem roteiro\r\n', code: 1 };
const LITERAL = /FromBase64String\('([A-Za-z0-9+/=]*)'\)/g;

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const received = (agent) => path.join(agent.standinDir, 'pastas', 'downloads', 'Recebidos');
const literals = (script) => [...script.matchAll(LITERAL)].map((m) => Buffer.from(m[1], 'base64').toString('utf8'));

async function receivedFiles(agent) {
  try {
    return (await fs.readdir(received(agent))).filter((name) => !name.startsWith('.')).sort();
  } catch (err) {
    if (err.code === 'ENOENT') return [];
    throw err;
  }
}

describe('panel installation and maintenance with real notebooks', { timeout: 240000 }, () => {
  let room;
  let page;
  const agents = {};

  before(async () => {
    process.env.PATH = `${installFakePowershell()}:${process.env.PATH}`;  // the agents inherit it
    room = await PanelRoom.open();
    page = room.page;
    const pairing = await room.professor.pairing();
    await Promise.all(NAMES.map(async (computerName) => {
      const agent = await Agente.launch({ cfg: agentCfgText(pairing), computerName });
      agents[computerName] = agent;
      const id = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
      await waitForAgent(room.professor, id, (a) => a.online);
      await agent.waitForLog(/auxiliar conectado ao servico/, 10000, HELPER_LOG);
    }));
    await room.openPanel();
    await room.waitForOrder(NAMES, 10000);
    await page.evaluate(() => {
      const { INSTALL_TIMING, CLEANUP_TIMING } = borrow('maintenance');
      Object.assign(INSTALL_TIMING, { pollMs: 300, limitMs: 6000 });
      Object.assign(CLEANUP_TIMING, { pollMs: 300, limitScale: 6000 / (15 * 60000) });
    });
  });

  after(async () => {
    await Promise.all(Object.values(agents).map((agent) => agent.dispose()));
    await room?.close();
  });

  async function chooseFile(toolId, name, buffer) {
    const chooser = page.waitForEvent('filechooser');
    await page.click(`#t_${toolId}`);
    await (await chooser).setFiles({ name, mimeType: 'application/octet-stream', buffer });
  }

  async function resultBlocks(title) {
    const dialog = page.locator('.dialog', { hasText: title });
    await dialog.waitFor({ timeout: 60000 });
    const blocks = await dialog.locator('.results').evaluate((root) => [...root.querySelectorAll('h3')].map((h) => {
      const block = { heading: h.textContent, note: '', lines: '' };
      for (let next = h.nextElementSibling; next && next.tagName !== 'H3'; next = next.nextElementSibling) {
        if (next.tagName === 'P') block.note = next.textContent;
        if (next.tagName === 'PRE') block.lines = next.textContent;
      }
      return block;
    }));
    return { dialog, blocks: Object.fromEntries(blocks.map((b) => [b.heading.split(' · ')[0], b])) };
  }

  it('refuses a .zip, and a .jar folder that is not absolute, before anything is sent', async () => {
    await page.getByRole('tab', { name: 'Arquivos' }).click();
    await chooseFile('install', 'pacote.zip', Buffer.from('PK'));
    await page.locator('.toast', { hasText: 'Tipo de arquivo não suportado' }).waitFor();
    assert.equal(await page.locator('#modal').isHidden(), true);

    await chooseFile('install', 'ArduBlock.jar', Buffer.from('PK'));
    const folder = page.locator('.dialog', { hasText: 'Copiar .jar' }).locator('input');
    assert.equal(await folder.inputValue(), 'C:\\Program Files (x86)\\Arduino\\tools\\ArduBlockTool\\tool');
    await folder.fill('C:\\Ferramentas\\..\\Windows');
    await folder.press('Enter');
    await page.locator('.toast', { hasText: 'Pasta de destino inválida' }).waitFor();
    assert.equal(await page.locator('#modal').isHidden(), true);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    for (const agent of Object.values(agents)) {
      assert.deepEqual(await receivedFiles(agent), []);
      assert.deepEqual(await powershellRuns(agent), []);
    }
  });

  it('installs on the notebooks that started and reports installed, not installed and no answer', async () => {
    const { 'PC-A': a, 'PC-B': b, 'PC-C': c, 'PC-D': d } = agents;
    await setPowershellAnswers(a, [STARTED, { when: LOG_READ, out: '\uFEFFINICIO\r\nFIM codigo=3010\r\n' }]);
    await setPowershellAnswers(b, [STARTED, { when: LOG_READ, out: 'INICIO\r\nFIM erro=arquivo diferente do enviado\r\n' }]);
    await setPowershellAnswers(c, [STARTED, { when: LOG_READ, out: 'sem registro\r\n' }]);
    await setPowershellAnswers(d, [NOT_STARTED]);
    const installer = crypto.randomBytes(300000);

    await chooseFile('install', 'Pacote.msi', installer);
    const params = page.locator('.dialog', { hasText: 'Parâmetros de instalação silenciosa' });
    assert.equal(await params.locator('input').inputValue(), '/qn /norestart');
    await params.getByRole('button', { name: 'Inno Setup' }).click();
    assert.equal(await params.locator('input').inputValue(), '/VERYSILENT /SUPPRESSMSGBOXES /NORESTART');
    await params.getByRole('button', { name: 'MSI' }).click();
    await params.getByRole('button', { name: 'Continuar' }).click();
    const confirm = page.locator('.dialog', { hasText: 'Instalar programa?' });
    assert.match(await confirm.innerText(), /Pacote\.msi \(0\.3 MB\)\nParâmetros: \/qn \/norestart\nAlvo: 4 notebook\(s\)\.[\s\S]*primeiro em um notebook só/);
    await confirm.getByRole('button', { name: 'Instalar' }).click();

    const { dialog, blocks } = await resultBlocks('Resultado da instalação');
    await dialog.getByText('1 de 4 notebook(s) instalado(s) com sucesso.').waitFor();
    assert.deepEqual(blocks['PC-A'], { heading: 'PC-A · Instalado com sucesso.', note: 'O notebook precisa reiniciar para concluir a instalação.', lines: '' });
    assert.deepEqual(blocks['PC-B'], { heading: 'PC-B · não instalado', note: '', lines: 'FIM erro=arquivo diferente do enviado' });
    assert.deepEqual(blocks['PC-C'], { heading: 'PC-C · sem resposta', note: '', lines: 'sem registro' });
    assert.deepEqual(blocks['PC-D'], { heading: 'PC-D · não instalado', note: '', lines: 'não iniciou\nsem roteiro' });
    await dialog.getByRole('button', { name: 'Fechar' }).click();

    // The script every notebook received is the one whose hash its starter carries, and it
    // expects exactly this installer; only the started notebooks got the installer.
    for (const agent of [a, b, c, d]) {
      const files = await waitUntil(async () => ((await receivedFiles(agent)).some((f) => f.startsWith('inst-')) ? receivedFiles(agent) : null),
        { timeoutMs: 5000, what: 'the script in Recebidos' });
      const scriptName = files.find((f) => /^inst-\d+\.ps1$/.test(f));
      const bytes = await fs.readFile(path.join(received(agent), scriptName));
      const starter = (await powershellRuns(agent)).find((s) => s.includes(STARTER));
      assert.ok(starter.includes(`$n='${scriptName}';$h='${sha256(bytes)}'`), starter.slice(0, 400));
      const script = bytes.toString('utf8');
      assert.ok(script.startsWith('\uFEFF'));
      assert.ok(script.includes(`$h='${sha256(installer)}';$tam=[int64]300000;$tipo='msi'`));
      assert.deepEqual(literals(script), ['Pacote.msi.log', 'Pacote.msi', '/qn /norestart', '']);
    }
    for (const agent of [a, b, c]) {
      await waitUntil(async () => (await receivedFiles(agent)).includes('Pacote.msi'), { timeoutMs: 10000, what: 'the installer' });
      assert.equal(sha256(await fs.readFile(path.join(received(agent), 'Pacote.msi'))), sha256(installer));
    }
    assert.ok(!(await receivedFiles(d)).includes('Pacote.msi'), 'a notebook that did not start gets no installer');
    assert.equal((await powershellRuns(d)).filter((s) => s.includes(LOG_READ)).length, 0);
  });

  it('cleans large downloads after a danger confirmation and shows done, late and not started', async () => {
    const { 'PC-A': a, 'PC-B': b, 'PC-C': c, 'PC-D': d } = agents;
    const doneLog = 'INICIO\r\napagado: C:\\Users\\ana\\Downloads\\filme.iso (700 MB)\r\nresumo: 1 arquivo(s), 0.68 GB liberados\r\nFIM ok\r\n';
    await setPowershellAnswers(a, [STARTED, { when: LOG_READ, out: doneLog }]);
    await setPowershellAnswers(b, [STARTED, { when: LOG_READ, out: 'INICIO\r\nnao apagado: C:\\Users\\ana\\Downloads\\aberto.iso: em uso\r\n' }]);
    await setPowershellAnswers(c, [NOT_STARTED]);
    await setPowershellAnswers(d, [STARTED, { when: LOG_READ, out: doneLog }]);

    await page.getByRole('tab', { name: 'Manutenção' }).click();
    await page.click('#t_limpdl');
    const ask = page.locator('.dialog', { hasText: 'Limpar downloads grandes' });
    await ask.locator('input').fill('49');
    await ask.getByRole('button', { name: 'Continuar' }).click();
    await page.locator('.toast', { hasText: 'no mínimo 50 MB' }).waitFor();

    await page.click('#t_limpdl');
    await ask.getByRole('button', { name: '500 MB' }).click();
    await ask.getByRole('button', { name: 'Continuar' }).click();
    const confirm = page.locator('.dialog', { hasText: 'Apagar arquivos grandes?' });
    assert.match(await confirm.innerText(), /maior que 500 MB[\s\S]*menos na pasta Recebidos/);
    assert.equal(await confirm.locator('button.danger', { hasText: 'Apagar' }).count(), 1);
    await confirm.getByRole('button', { name: 'Apagar' }).click();

    const { dialog, blocks } = await resultBlocks('Resultado: limpeza de downloads');
    await dialog.getByText('2 de 4 notebook(s) concluíram.').waitFor();
    const done = { note: '', lines: 'apagado: C:\\Users\\ana\\Downloads\\filme.iso (700 MB)\nresumo: 1 arquivo(s), 0.68 GB liberados' };
    assert.deepEqual(blocks['PC-A'], { heading: 'PC-A · concluído', ...done });
    assert.deepEqual(blocks['PC-D'], { heading: 'PC-D · concluído', ...done });
    assert.deepEqual(blocks['PC-B'], { heading: 'PC-B · sem resposta a tempo', note: '', lines: 'nao apagado: C:\\Users\\ana\\Downloads\\aberto.iso: em uso' });
    assert.deepEqual(blocks['PC-C'], { heading: 'PC-C · não iniciou', note: '', lines: 'sem roteiro' });
    await dialog.getByRole('button', { name: 'Fechar' }).click();

    const scriptName = (await receivedFiles(a)).find((f) => /^manut-dl-\d+\.ps1$/.test(f));
    const script = await fs.readFile(path.join(received(a), scriptName), 'utf8');
    assert.ok(script.includes("$log=Join-Path $PSScriptRoot ([Text.Encoding]::UTF8.GetString([Convert]::FromBase64String('"));
    assert.deepEqual(literals(script), ['manut-dl.log', '500']);
  });

  it('cleans the caches after a confirmation', async () => {
    for (const agent of Object.values(agents)) {
      await setPowershellAnswers(agent, [STARTED, { when: LOG_READ, out: 'INICIO\r\nliberado: 1.5 GB; livre agora: 40 GB\r\nFIM ok\r\n' }]);
    }
    await page.click('#t_limpcache');
    const confirm = page.locator('.dialog', { hasText: 'Limpar cache?' });
    await confirm.getByRole('button', { name: 'Limpar' }).click();
    const { dialog, blocks } = await resultBlocks('Resultado: limpeza de cache');
    await dialog.getByText('4 de 4 notebook(s) concluíram.').waitFor();
    assert.deepEqual(blocks['PC-C'], { heading: 'PC-C · concluído', note: '', lines: 'liberado: 1.5 GB; livre agora: 40 GB' });
  });
});
