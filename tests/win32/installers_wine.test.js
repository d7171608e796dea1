'use strict';
// The two installers under Wine, silently, as a technician installs a classroom: the teacher's
// computer first (the console, its notebook package, the password through a pipe, the firewall
// rule, the shortcuts, the console started), then a notebook from that package (the service
// "Orbela", started, connected to the installed console), a reinstall over it, and both
// uninstallers. The installed console listens on its fixed ports and the service on its local
// channel's, so the file runs itself again inside a network namespace of its own (`unshare -n`)
// whose one private address (a veth pair's 10.203.0.1) becomes the console's address in the
// package; nothing leaves the machine and no other Wine run's ports are touched. Wine's netsh
// enforces nothing, so the firewall rule is checked in the installer's log.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync, execFileSync } = require('node:child_process');
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { parseAgentCfg, cfgValue } = require('../it/lib/agent-cfg');
const { assertSenhaRecord } = require('../it/lib/senha');
const { logLine } = require('../it/lib/log-line');
const { waitUntil } = require('../it/lib/wait');
const { runWine, stopWine } = require('./lib/wine-agent');
const { recordOpenedAddresses } = require('./lib/wine-professor');
const {
  INSTALL_DIR, INSTALL_DIR_WINDOWS, SHORTCUTS, UNDO_DATA_DIR, SERVICE_DATA_DIR,
  setupExe, runWithInput, installLog, loggedCommands, regValue,
} = require('./lib/wine-installers');

const INSIDE = process.env.TAVELO_OWN_NETWORK === '1';
const CONSOLE_IP = '10.203.0.1';
const RUN_LIMIT_MS = 600000;
const STEP_MS = 90000;
const PASSWORD = 'senha "da" escola ção';  // a quote and accents: the pipe carries any text
const SERVICE_KEY = 'HKLM\\SYSTEM\\CurrentControlSet\\Services\\Orbela';
const UNINSTALL_KEY = 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall';
const FIREWALL_RULE = 'Tavelo - notebooks (TCP 8765)';

const exists = (file) => fs.access(file).then(() => true, () => false);
const gone = (file, what) => waitUntil(async () => !(await exists(file)), { timeoutMs: STEP_MS, intervalMs: 500, what });
const read = (file) => fs.readFile(file, 'utf8').catch(() => '');
const serviceState = async () => /STATE\s*:\s*\d+\s+(\w+)/.exec((await runWine(['sc', 'query', 'Orbela'])).stdout)?.[1] ?? '';
const serviceRunning = () => waitUntil(async () => (await serviceState()) === 'RUNNING',
  { timeoutMs: STEP_MS, intervalMs: 500, what: 'the service Orbela running' });

// The inner run is a test run of its own, not a child of this one.
function innerEnv() {
  const env = { ...process.env, TAVELO_OWN_NETWORK: '1' };
  delete env.NODE_TEST_CONTEXT;
  return env;
}

if (!INSIDE) {
  const probe = spawnSync('unshare', ['-n', 'true'], { stdio: 'ignore' });
  it('installs a classroom under Wine (in a network namespace of its own)', { skip: probe.status === 0 ? false : 'unshare -n is not allowed here', timeout: RUN_LIMIT_MS }, (t) => {
    const run = spawnSync('unshare', ['-n', process.execPath, '--test', '--test-reporter=tap', __filename], {
      env: innerEnv(), encoding: 'utf8', timeout: RUN_LIMIT_MS,
    });
    // On failure, the inner run from its first failing test on: a shortened log still shows it.
    const failed = run.stdout.slice(Math.max(0, run.stdout.search(/^\s*not ok /m)));
    assert.equal(run.status, 0, `${failed}\n${run.stderr}`);
    assert.match(run.stdout, /uninstaller stops the service/, 'the inner tests ran');
    for (const line of run.stdout.split('\n').filter((l) => /^\s+ok \d+ - /.test(l))) t.diagnostic(line.trim());
  });
} else {
  // The namespace's network: loopback and one private address, as a school network gives one.
  function ownNetwork() {
    execFileSync('ip', ['link', 'set', 'lo', 'up']);
    execFileSync('ip', ['link', 'add', 'tavelo0', 'type', 'veth', 'peer', 'name', 'tavelo1']);
    execFileSync('ip', ['addr', 'add', `${CONSOLE_IP}/24`, 'dev', 'tavelo0']);
    for (const dev of ['tavelo0', 'tavelo1']) execFileSync('ip', ['link', 'set', dev, 'up']);
  }

  // Nothing of an earlier run: no install, no data folders, no shortcuts, no service.
  async function cleanSlate() {
    await stopWine();
    for (const dir of [INSTALL_DIR, UNDO_DATA_DIR, SERVICE_DATA_DIR, ...SHORTCUTS]) await fs.rm(dir, { recursive: true, force: true });
    await runWine(['sc', 'delete', 'Orbela']);
  }

  describe('installing a classroom', () => {
    let root;
    let openedFile;
    let restoreOpener;
    let penDrive;
    let agentId;

    before(async () => {
      ownNetwork();
      await cleanSlate();
      root = await fs.mkdtemp(path.join(os.tmpdir(), 'tavelo-installers-'));
      openedFile = path.join(root, 'abertos.txt');
      restoreOpener = await recordOpenedAddresses(openedFile);
    });

    after(async () => {
      await restoreOpener?.();
      await cleanSlate();
      await fs.rm(root, { recursive: true, force: true });
    });

    it('both installers ask Windows for administrator rights', async () => {
      for (const name of ['tavelo-professor-setup.exe', 'tavelo-notebook-setup.exe']) {
        assert.ok((await fs.readFile(setupExe(name))).includes('level="requireAdministrator"'), `${name}'s manifest`);
      }
    });

    it('the notebook installer refuses to install without an agente.cfg beside it', { timeout: STEP_MS }, async () => {
      const alone = path.join(root, 'sem-cfg');
      await fs.mkdir(alone);
      await fs.copyFile(setupExe('tavelo-notebook-setup.exe'), path.join(alone, 'tavelo-notebook-setup.exe'));
      assert.equal(await runWithInput(path.join(alone, 'tavelo-notebook-setup.exe'), ['/S']), 2);
      assert.ok(!(await exists(path.join(INSTALL_DIR, 'agente.exe'))), 'nothing installed');
      assert.equal(await regValue(SERVICE_KEY, 'ImagePath'), null, 'no service registered');
    });

    it('the teacher\'s installer ends with an error, and no password stored, when the console refuses the password', { timeout: STEP_MS }, async () => {
      assert.equal(await runWithInput(setupExe('tavelo-professor-setup.exe'), ['/S'], 'curta\n'), 5);
      assert.ok(!(await exists(path.join(INSTALL_DIR, 'senha.json'))));
      assert.match(await read(path.join(INSTALL_DIR, 'professor.log')), /senha: a senha precisa ter pelo menos 6 caracteres/);
      assert.equal(await regValue(`${UNINSTALL_KEY}\\Tavelo Professor`, 'UninstallString'), null, 'not listed as installed');
    });

    it('the teacher\'s installer places the console, its notebook package and the shortcuts, and starts the console', { timeout: STEP_MS }, async () => {
      assert.equal(await runWithInput(setupExe('tavelo-professor-setup.exe'), ['/S'], `  ${PASSWORD}\r\n`), 0);
      for (const file of ['professor.exe', 'desinstalar-professor.exe', 'pacote-notebooks/agente.exe', 'pacote-notebooks/tavelo-notebook-setup.exe', 'pacote-notebooks/instalar.cmd']) {
        assert.ok(await exists(path.join(INSTALL_DIR, file)), file);
      }
      assertSenhaRecord(JSON.parse(await read(path.join(INSTALL_DIR, 'senha.json'))), PASSWORD);
      const cfg = parseAgentCfg(await read(path.join(INSTALL_DIR, 'pacote-notebooks', 'agente.cfg')));
      assert.equal(cfgValue(cfg, 'server'), `${CONSOLE_IP}:8765`, 'the package pairs notebooks with this console');
      assert.ok(cfgValue(cfg, 'libhash'), 'and carries the password\'s hash');
      // -instalar goes on as the console once it has made the shortcuts: the installer does not wait.
      for (const link of SHORTCUTS) await waitUntil(() => exists(link), { timeoutMs: STEP_MS, intervalMs: 500, what: link });
      const opened = await waitUntil(() => read(openedFile), { timeoutMs: STEP_MS, intervalMs: 500, what: 'the panel opened' });
      assert.match(opened, /^http:\/\/127\.0\.0\.1:8766\//);
      const uninstall = await regValue(`${UNINSTALL_KEY}\\Tavelo Professor`, 'UninstallString');
      assert.equal(uninstall, `"${INSTALL_DIR_WINDOWS}\\desinstalar-professor.exe"`);
      assert.equal(await regValue(`${UNINSTALL_KEY}\\Tavelo Professor`, 'DisplayName'), 'Tavelo (professor)', 'in Portuguese');
    });

    it('its log shows the firewall rule for TCP 8765 from the school\'s private ranges, and never the password', async () => {
      const log = await installLog('professor');
      const commands = loggedCommands(log);
      const rule = commands.find((c) => c.includes('advfirewall firewall add rule'));
      assert.ok(rule, log);
      for (const part of [`name="${FIREWALL_RULE}"`, 'dir=in', 'action=allow', 'protocol=TCP', 'localport=8765',
        'remoteip=10.0.0.0/8,172.16.0.0/12,192.168.0.0/16', `program="${INSTALL_DIR_WINDOWS}\\professor.exe"`]) {
        assert.ok(rule.includes(part), `${part} in ${rule}`);
      }
      assert.ok(rule.startsWith('"C:\\windows\\system32\\netsh.exe" '), 'netsh by its full path');
      assert.ok(commands.some((c) => c === `"${INSTALL_DIR_WINDOWS}\\professor.exe" -senha-stdin (senha pela entrada padrao)`), log);
      for (const text of [log, await read(path.join(INSTALL_DIR, 'professor.log'))]) assert.ok(!text.includes('da" escola'), 'no password');
    });

    it('a reinstall while the console runs ends with an error and leaves it running', { timeout: STEP_MS }, async () => {
      const program = await fs.stat(path.join(INSTALL_DIR, 'professor.exe'));
      assert.equal(await runWithInput(setupExe('tavelo-professor-setup.exe'), ['/S']), 4);
      assert.match(await installLog('professor'), /professor\.exe em uso: feche o Tavelo e instale de novo/);
      assert.equal((await fs.stat(path.join(INSTALL_DIR, 'professor.exe'))).mtimeMs, program.mtimeMs, 'not replaced');
      assert.equal((await fetch('http://127.0.0.1:8766/api/agents')).status, 403, 'the console still answers (without its key)');
    });

    it('the notebook installer, run from a copy of the package, registers the service and it connects to the console', { timeout: 2 * STEP_MS }, async () => {
      penDrive = path.join(root, 'pendrive', 'pacote-notebooks');
      await fs.cp(path.join(INSTALL_DIR, 'pacote-notebooks'), penDrive, { recursive: true });
      assert.equal(await runWithInput(path.join(penDrive, 'tavelo-notebook-setup.exe'), ['/S'], '', 'es_ES.UTF-8'), 0);
      // reg's output to a pipe is not UTF-8: the accent is left out of the comparison.
      assert.match(await regValue(`${UNINSTALL_KEY}\\Tavelo Notebook`, 'DisplayName'), /^Tavelo \(port.{1,2}til\)$/, 'in Spanish on a Spanish system');
      assert.equal(await read(path.join(INSTALL_DIR, 'agente.cfg')), await read(path.join(penDrive, 'agente.cfg')));
      assert.equal(await regValue(SERVICE_KEY, 'ImagePath'), `"${INSTALL_DIR_WINDOWS}\\agente.exe"`, 'a quoted image path');
      assert.equal(await regValue(SERVICE_KEY, 'Start'), '0x2', 'automatic start');
      assert.equal(await regValue(SERVICE_KEY, 'ObjectName'), 'LocalSystem');
      await serviceRunning();
      const log = path.join(SERVICE_DATA_DIR, 'agente.log');
      await waitUntil(async () => logLine(`conectado a ${CONSOLE_IP}:8765`).test(await read(log)),
        { timeoutMs: STEP_MS, intervalMs: 500, what: 'the service connected to the installed console' });
      agentId = (await read(path.join(SERVICE_DATA_DIR, 'agent-id.txt'))).trim();
      assert.match(agentId, /^[0-9a-f]{32}$/);
      await waitUntil(async () => (await read(path.join(INSTALL_DIR, 'professor.log'))).includes('agente conectado:'),
        { timeoutMs: STEP_MS, intervalMs: 500, what: 'the console to log the notebook' });
    });

    it('its log shows the service\'s settings: automatic, local system, quoted path, restarted on failure', async () => {
      const commands = loggedCommands(await installLog('notebook'));
      const sc = '"C:\\windows\\system32\\sc.exe"';
      assert.ok(commands.includes(`${sc} create Orbela binPath= "\\"${INSTALL_DIR_WINDOWS}\\agente.exe\\"" start= auto obj= LocalSystem DisplayName= Orbela`), commands.join('\n'));
      assert.ok(commands.includes(`"C:\\windows\\system32\\icacls.exe" "${INSTALL_DIR_WINDOWS}\\agente.cfg" /inheritance:r /grant:r *S-1-5-18:F *S-1-5-32-544:F`),
        'the token\'s file readable by the system and administrators only');
      assert.ok(commands.includes(`${sc} failure Orbela reset= 86400 actions= restart/5000/restart/5000/restart/60000`), commands.join('\n'));
      assert.equal(commands.at(-1), `${sc} start Orbela`);
    });

    it('a reinstall stops the service before replacing it, starts it after and keeps the agent\'s identifier', { timeout: 2 * STEP_MS }, async () => {
      const before = loggedCommands(await installLog('notebook')).length;
      // Through the package's instalar.cmd, the step the panel and the help page name.
      const script = `Z:${path.join(penDrive, 'instalar.cmd').replaceAll('/', '\\')}`;
      assert.equal(await runWithInput('cmd', ['/c', script, '/S']), 0);
      const commands = loggedCommands(await installLog('notebook')).slice(before).map((c) => c.replace(/^"[^"]+" /, ''));
      // Set anew ("config"; Wine's sc lacks it, so there delete and create follow).
      const stop = commands.indexOf('stop Orbela');
      const setAnew = commands.findIndex((c) => c.startsWith('config Orbela '));
      assert.ok(stop >= 0 && setAnew > stop, commands.join('\n'));
      assert.equal(commands.at(-1), 'start Orbela');
      await serviceRunning();
      assert.equal((await read(path.join(SERVICE_DATA_DIR, 'agent-id.txt'))).trim(), agentId);
    });

    it('the notebook\'s uninstaller stops the service, runs the undo, removes the service and the program, and keeps the logs', { timeout: 2 * STEP_MS }, async () => {
      // It returns at once and goes on from a copy of itself.
      assert.equal(await runWithInput(path.join(INSTALL_DIR, 'desinstalar-notebook.exe'), ['/S']), 0);
      await gone(path.join(INSTALL_DIR, 'agente.exe'), 'agente.exe removed');
      await waitUntil(async () => (await regValue(SERVICE_KEY, 'ImagePath')) === null,
        { timeoutMs: STEP_MS, intervalMs: 500, what: 'the service removed' });
      assert.match(await read(path.join(UNDO_DATA_DIR, 'agente.log')), logLine('limpar travas: concluido'));
      assert.ok(!(await exists(path.join(INSTALL_DIR, 'agente.cfg'))));
      assert.equal((await read(path.join(SERVICE_DATA_DIR, 'agent-id.txt'))).trim(), agentId, 'the data folder stays');
      assert.ok(await exists(path.join(SERVICE_DATA_DIR, 'agente.log')));
      assert.equal(await regValue(`${UNINSTALL_KEY}\\Tavelo Notebook`, 'UninstallString'), null);
    });

    it('the teacher\'s uninstaller removes the program, the shortcuts and the firewall rule and keeps the console\'s data', { timeout: 2 * STEP_MS }, async () => {
      await stopWine();  // the console the install started: a running program cannot be removed
      assert.equal(await runWithInput(path.join(INSTALL_DIR, 'desinstalar-professor.exe'), ['/S']), 0);
      await gone(path.join(INSTALL_DIR, 'professor.exe'), 'professor.exe removed');
      await gone(path.join(INSTALL_DIR, 'desinstalar-professor.exe'), 'the uninstaller removed');
      for (const file of [...SHORTCUTS, path.join(INSTALL_DIR, 'pacote-notebooks', 'agente.exe'),
        path.join(INSTALL_DIR, 'pacote-notebooks', 'tavelo-notebook-setup.exe')]) {
        assert.ok(!(await exists(file)), `${file} removed`);
      }
      for (const file of ['cert.pem', 'key.pem', 'token.txt', 'senha.json', 'pacote-notebooks/agente.cfg']) {
        assert.ok(await exists(path.join(INSTALL_DIR, file)), `${file} kept`);
      }
      const commands = loggedCommands(await installLog('professor'));
      assert.ok(commands.at(-1).endsWith(`advfirewall firewall delete rule name="${FIREWALL_RULE}"`), commands.join('\n'));
      assert.equal(await regValue(`${UNINSTALL_KEY}\\Tavelo Professor`, 'UninstallString'), null);
    });

    it('asked to, the teacher\'s uninstaller removes the console\'s data as well', { timeout: 2 * STEP_MS }, async () => {
      assert.equal(await runWithInput(setupExe('tavelo-professor-setup.exe'), ['/S']), 0, 'reinstalled, keeping the stored password');
      assert.ok(await exists(path.join(INSTALL_DIR, 'senha.json')));
      assert.ok((await fs.readFile(path.join(INSTALL_DIR, 'desinstalar-professor.exe'))).includes('level="requireAdministrator"'),
        'the uninstaller asks for administrator rights too');
      await stopWine();
      assert.equal(await runWithInput(path.join(INSTALL_DIR, 'desinstalar-professor.exe'), ['/S', '/REMOVERDADOS']), 0);
      await gone(INSTALL_DIR, 'the whole folder removed');
    });
  });
}
