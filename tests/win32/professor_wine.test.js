'use strict';
// The real professor.exe under Wine: its identity made by the installer's -senha-stdin, then the
// console serving its panel with the key, with a Linux stand-in agent and agente.exe under Wine
// registered through the pinned certificate and obeying a block, a notice and a file; a second
// start with -abrir opens the panel through the system's address handler and exits.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { execFile } = require('node:child_process');
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { promisify } = require('node:util');
const { Agente, agentCfgText } = require('../it/lib/agente');
const { parseAgentCfg, cfgValue } = require('../it/lib/agent-cfg');
const { fingerprint, pemBlocks, presentedCertificate, loadCertificate } = require('../it/lib/certs');
const { freePort } = require('../it/lib/ports');
const { postJson, listAgents } = require('../it/lib/panel-api');
const { assertSenhaRecord } = require('../it/lib/senha');
const { waitUntil } = require('../it/lib/wait');
const { WineAgent, runTool, runWine, stopWine } = require('./lib/wine-agent');
const { peSubsystem, IMAGE_SUBSYSTEM_WINDOWS_CUI } = require('./lib/pe-header');
const { Professor, runOnce } = require('../it/lib/professor');
const { professorExe, wineSandbox, recordOpenedAddresses } = require('./lib/wine-professor');

const START_MS = 60000;
const SHOW_MS = 20000;
const PASSWORD = 'senha da escola';
const BLOCK_CLASS = 'OrbelaBloqueio';
const NOTICE_CLASS = 'OrbelaAviso';
const WINE_USER = path.join(process.env.WINEPREFIX || path.join(__dirname, '../../build-win/wineprefix'),
  'drive_c', 'users', os.userInfo().username);
const WINE_DOWNLOADS = path.join(WINE_USER, 'Downloads');
const EXPLORER_CLASS = 'ExplorerWClass';  // Wine's explorer.exe window
const SHORTCUT_FOLDERS = [path.join(WINE_USER, 'Desktop'),
  path.join(WINE_USER, 'AppData', 'Roaming', 'Microsoft', 'Windows', 'Start Menu', 'Programs', 'StartUp')];  // Wine's spelling
const utf16 = (text) => Buffer.from(text, 'utf16le');

const windowShown = (windowClass) => waitUntil(async () => (await runTool('find_window.exe', [windowClass])) === 0,
  { timeoutMs: SHOW_MS, intervalMs: 500, what: `a ${windowClass} window` });

const fileText = (file) => fs.readFile(file, 'utf8').catch(() => null);

it('professor.exe is a console program: its address goes to standard output, the installer writes to its input', async () => {
  assert.equal(peSubsystem(await fs.readFile(professorExe())), IMAGE_SUBSYSTEM_WINDOWS_CUI);
});

describe('professor.exe under Wine', () => {
  let sandbox;
  let professor;
  let wineAgent;
  let linuxAgent;
  let ids;
  let restoreOpener;
  const ports = {};
  let openedFile;

  before(async () => {
    await stopWine();
    // A fresh Wine server loads the driver behind the adapter list on first use; on a loaded
    // machine a program asking meanwhile was seen to get no list. ipconfig asks first, so the
    // certificate the console makes names every address.
    await runWine(['ipconfig']);
    sandbox = await wineSandbox({ 'pacote-notebooks/LEIA.txt': 'pacote da escola\n' });
    ports.agentPort = await freePort();
    ports.panelPort = await freePort();
    openedFile = path.join(sandbox.root, 'abertos.txt');
    restoreOpener = await recordOpenedAddresses(openedFile);
    for (const made of [path.join(WINE_DOWNLOADS, 'Recebidos'), path.join(WINE_USER, 'Desktop', 'pasta compartilhada')]) {
      await fs.rm(made, { recursive: true, force: true });  // left by an earlier run: made anew by the programs under test
    }
  });

  after(async () => {
    await wineAgent?.dispose();
    await linuxAgent?.dispose();
    await professor?.stop();
    await restoreOpener?.();
    await stopWine();
    await sandbox?.cleanup();
  });

  it('-senha-stdin stores only the hash of the trimmed password, makes the identity beside the program and exits 0', { timeout: START_MS }, async () => {
    const run = await runOnce({ sandbox, args: ['-senha-stdin'], stdin: `  ${PASSWORD} \r\n`, ...ports, timeoutMs: START_MS });
    assert.equal(run.code, 0, run.stderr);
    assertSenhaRecord(await sandbox.readJson('senha.json'), PASSWORD);
    assert.ok(!(await sandbox.read('senha.json')).includes(PASSWORD));
    assert.match(await sandbox.read('token.txt'), /^[0-9a-f]{12}$/);
    assert.match(await sandbox.read('professor.log'), /senha de liberacao desta escola definida/);
  });

  it('has made an ECDSA P-256 certificate that Linux reads with the agreed properties', async () => {
    const certPem = await sandbox.read('cert.pem');
    const keyPem = await sandbox.read('key.pem');
    assert.deepEqual(pemBlocks(certPem), ['CERTIFICATE']);
    assert.deepEqual(pemBlocks(keyPem), ['EC PRIVATE KEY']);
    const { stdout } = await promisify(execFile)('openssl', ['x509', '-in', sandbox.path('cert.pem'), '-noout', '-text']);
    for (const expected of ['Subject: CN = Orbela Professor', 'Issuer: CN = Orbela Professor', 'ASN1 OID: prime256v1',
      'Digital Signature', 'TLS Web Server Authentication', 'DNS:orbela', 'IP Address:127.0.0.1']) {
      assert.ok(stdout.includes(expected), `${expected} missing from:\n${stdout}`);
    }
    const cert = loadCertificate(certPem);
    assert.ok(cert.checkPrivateKey(crypto.createPrivateKey(keyPem)));
    const years = (Date.parse(cert.validTo) - Date.parse(cert.validFrom) - 3600e3) / (365.25 * 86400e3);
    assert.ok(Math.abs(years - 10) < 0.01, `${cert.validFrom} .. ${cert.validTo}`);
  });

  it('serves the panel only with its key, pins the certificate it made and writes the notebook package', { timeout: START_MS }, async () => {
    const pin = fingerprint(loadCertificate(await sandbox.read('cert.pem')));
    professor = await Professor.start({ sandbox, ...ports, readyTimeoutMs: START_MS });
    assert.equal((await professor.http('GET', '/api/agents', { withKey: false })).status, 403);
    assert.equal((await professor.http('GET', '/api/agents')).status, 200);
    assert.ok(professor.stdout.includes(`Painel em ${professor.panelUrl}`), professor.stdout);
    const { cert } = await presentedCertificate(professor.agentPort);
    assert.equal(fingerprint(cert), pin, 'the identity of -senha-stdin, reloaded');
    for (const copy of ['agente.cfg', 'pacote-notebooks/agente.cfg']) {
      const cfg = parseAgentCfg(await sandbox.read(copy));
      assert.equal(cfgValue(cfg, 'fingerprint'), pin, copy);
      assert.equal(cfgValue(cfg, 'token'), professor.token, copy);
      assert.ok(cfgValue(cfg, 'libhash'), `${copy} carries the password's hash`);
    }
    const rede = JSON.parse((await professor.http('GET', '/api/rede')).body);
    assert.ok(['cabo', 'wifi', ''].includes(rede.tipo), JSON.stringify(rede));
    const { relatorio } = JSON.parse((await professor.http('GET', '/api/suporte')).body);
    assert.match(relatorio, /^Windows do professor: .*Windows.* build \d+$/m, 'the version from the registry');
  });

  it('registers a Linux stand-in and agente.exe under Wine through the pinned certificate', { timeout: 2 * START_MS }, async () => {
    const cfg = agentCfgText(await professor.pairing());
    linuxAgent = await Agente.launch({ cfg });
    wineAgent = await WineAgent.launch(cfg, { alone: false });  // beside the console in the same prefix
    ids = await waitUntil(async () => {
      const wanted = [await linuxAgent.agentId(), await wineAgent.agentId()];
      if (!wanted.every(Boolean)) return null;
      const online = (await listAgents(professor)).filter((a) => a.online && wanted.includes(a.id));
      return online.length === 2 && wanted;
    }, { timeoutMs: START_MS, intervalMs: 500, what: 'both notebooks online' });
  });

  it('blocks both notebooks', { timeout: START_MS }, async () => {
    assert.equal((await postJson(professor, '/api/cmd', { t: 'cmd', c: 'block', ids })).status, 200);
    await windowShown(BLOCK_CLASS);
    await waitUntil(async () => (await listAgents(professor)).filter((a) => ids.includes(a.id) && a.blocked).length === 2,
      { timeoutMs: SHOW_MS, intervalMs: 500, what: 'both notebooks reported blocked' });
    assert.equal((await postJson(professor, '/api/cmd', { t: 'cmd', c: 'unblock', ids })).status, 200);
  });

  it('shows the teacher\'s notice on both', { timeout: START_MS }, async () => {
    assert.equal((await postJson(professor, '/api/cmd', { t: 'cmd', c: 'msg', text: 'Olhem para a frente', ids })).status, 200);
    await windowShown(NOTICE_CLASS);
    const shown = await linuxAgent.waitForJournal((e) => e.kind === 'janela' && e.cls === NOTICE_CLASS && e.acao === 'mostrada', SHOW_MS);
    assert.ok(shown.textos.includes('Olhem para a frente'), JSON.stringify(shown));
  });

  it('sends a small file to both', { timeout: START_MS }, async () => {
    const bytes = crypto.randomBytes(3000);
    const res = await professor.http('POST', `/api/send?name=${encodeURIComponent('aula 1.bin')}&ids=${ids.join(',')}`,
      { body: bytes, headers: { 'Content-Type': 'application/octet-stream' }, timeoutMs: 30000 });
    assert.equal(res.status, 200, res.body);
    for (const folder of [path.join(WINE_DOWNLOADS, 'Recebidos'), path.join(linuxAgent.standinDir, 'pastas', 'downloads', 'Recebidos')]) {
      const got = await waitUntil(() => fs.readFile(path.join(folder, 'aula 1.bin')).catch(() => null),
        { timeoutMs: SHOW_MS, intervalMs: 250, what: `aula 1.bin in ${folder}` });
      assert.ok(got.equals(bytes), folder);
    }
  });

  it('keeps the class\'s shared folder on the Desktop and opens it in explorer.exe', { timeout: START_MS }, async () => {
    const folder = path.join(WINE_USER, 'Desktop', 'pasta compartilhada');
    assert.ok((await fs.stat(folder)).isDirectory(), folder);
    const log = (await professor.log()).replaceAll('\\\\', '\\');  // the log doubles backslashes
    assert.ok(log.includes(`Pasta compartilhada: C:\\users\\${os.userInfo().username}\\Desktop\\pasta compartilhada\n`), log);
    assert.equal(await runTool('find_window.exe', [EXPLORER_CLASS]), 1, 'no explorer window before');
    const res = await professor.http('GET', '/api/shared/open');
    assert.equal(res.status, 200);
    assert.equal(res.body, 'ok');
    await windowShown(EXPLORER_CLASS);
  });

  it('a second start with -abrir opens the running panel through the system with a one-time address and exits 0', { timeout: START_MS }, async () => {
    const run = await runOnce({ sandbox, args: ['-abrir'], ...ports, timeoutMs: START_MS });
    assert.equal(run.code, 0, run.stderr);
    assert.match(run.stderr, new RegExp(`painel ja esta em execucao em 127\\.0\\.0\\.1:${ports.panelPort}`));
    const opened = await waitUntil(() => fileText(openedFile), { timeoutMs: SHOW_MS, intervalMs: 250, what: 'the address opened' });
    assert.match(opened.trimEnd(), professor.openUrlPattern, 'a one-time address from the running console');
    assert.ok(!opened.includes(professor.panelKey), 'never the key: a command line is visible to every user');
    assert.ok(!(await professor.log()).includes(professor.panelKey), 'the key never goes to the log');
  });

  it('-instalar puts Tavelo.lnk in Startup and on the Desktop in place of Orbela.lnk, then opens the running panel', { timeout: START_MS }, async () => {
    for (const folder of SHORTCUT_FOLDERS) {
      await fs.mkdir(folder, { recursive: true });
      await fs.writeFile(path.join(folder, 'Orbela.lnk'), 'atalho antigo');
      await fs.rm(path.join(folder, 'Tavelo.lnk'), { force: true });
    }
    await fs.rm(openedFile, { force: true });
    const run = await runOnce({ sandbox, args: ['-instalar'], ...ports, timeoutMs: START_MS });
    assert.equal(run.code, 0, run.stderr);
    assert.match(run.stderr, /atalhos criados \(iniciar com o Windows e area de trabalho\)/);
    const dataFolder = `Z:${sandbox.dataDir.replaceAll('/', '\\')}`;
    for (const folder of SHORTCUT_FOLDERS) {
      await assert.rejects(fs.access(path.join(folder, 'Orbela.lnk')), `Orbela.lnk left in ${folder}`);
      const link = await fs.readFile(path.join(folder, 'Tavelo.lnk'));
      assert.equal(link.readUInt32LE(0), 0x4c, 'a shell link header');
      for (const text of ['-abrir', 'Tavelo', dataFolder]) assert.ok(link.includes(utf16(text)), `${text} in ${folder}`);
      await fs.rm(path.join(folder, 'Tavelo.lnk'));
    }
    const opened = await waitUntil(() => fileText(openedFile), { timeoutMs: SHOW_MS, intervalMs: 250, what: 'the address opened' });
    assert.match(opened.trimEnd(), professor.openUrlPattern, 'a one-time address from the running console');
    assert.ok(!opened.includes(professor.panelKey), 'never the key: a command line is visible to every user');
  });
});
