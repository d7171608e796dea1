'use strict';
// The PowerShell the panel builds for installations and clean-ups, read back as a notebook gets it:
// the command line decoded from -EncodedCommand, the teacher's inputs decoded from their literals.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { loadPanelScripts } = require('./lib/panel-scripts');

const DIR = 'professor/features/maintenance/web';
// What remote_job.js borrows from other capabilities runs only on clicks: none of it is needed here.
const use = loadPanelScripts([`${DIR}/remote_job.js`, `${DIR}/install_script.js`, `${DIR}/cleanup_scripts.js`],
  { borrow: () => ({}) });

const PREFIX = 'powershell -NoProfile -ExecutionPolicy Bypass -EncodedCommand ';
const CMD_LINE_LIMIT = 8191;  // cmd.exe's, which runs every remote command
const SHA = 'ab'.repeat(32);
const NAMES = { scriptName: 'inst-1767312000000.ps1', folder: 'job-0123456789abcdef' };
const LITERAL = /FromBase64String\('([A-Za-z0-9+/=]*)'\)/g;

function decodeCommand(line) {
  assert.ok(line.startsWith(PREFIX), line.slice(0, 80));
  return Buffer.from(line.slice(PREFIX.length), 'base64').toString('utf16le');
}
const literals = (script) => [...script.matchAll(LITERAL)].map((m) => Buffer.from(m[1], 'base64').toString('utf8'));
const skeleton = (script) => script.replace(LITERAL, "FromBase64String('…')");

const HOSTILE = [
  "it's'; Remove-Item C:\\ -Recurse; '",
  '"; calc.exe; "',
  '$(Remove-Item C:\\Windows -Recurse)',
  '`$env:TEMP` `n',
  'a; shutdown /s /t 0',
  'linha 1\r\nRemove-Item C:\\ -Recurse\nfim',
  "${env:SystemRoot}')+(calc)+('",
];

// Each builder with the teacher's text in one place; the benign text gives the reference shape.
const BUILDERS = [
  ['silent parameters of an .exe', (t) => use('installScript')({ fileName: 'setup.exe', size: 10, sha256: SHA, params: t })],
  ['destination folder of a .jar', (t) => use('installScript')({ fileName: 'tool.jar', size: 10, sha256: SHA, folder: `C:\\Ferramentas\\${t}` })],
  ['installer file name', (t) => use('installScript')({ fileName: `${t}.msi`, size: 10, sha256: SHA })],
  ['size of the downloads clean-up', (t) => use('bigDownloadsScript')(t)],
  ['log read back', (t) => use('logReadScript')(NAMES.folder, `${t}.log`)],
];

describe('scripts the panel runs on the notebooks', () => {
  it('encodes a script as UTF-16 little-endian in Base64 after the PowerShell command', () => {
    const script = "Write-Output 'ação ✓ 𝄞'\r\n$x = 1";
    assert.equal(decodeCommand(use('powershellCommand')(script)), script);
  });

  it('starts only the script with the expected hash, from a fresh folder only the system and administrators can write', () => {
    const line = use('powershellCommand')(use('starterScript')({ ...NAMES, sha256: SHA }));
    assert.ok(`cmd.exe /d /s /c "${line}"`.length <= CMD_LINE_LIMIT, `${line.length} characters`);
    const starter = decodeCommand(line);
    for (const part of [
      `$h='${SHA}'`, "Join-Path $env:ProgramData 'Orbela\\job-0123456789abcdef'", `$n='${NAMES.scriptName}'`,
      "Get-FileHash -LiteralPath $p -Algorithm SHA256).Hash -eq $h",
      "@('S-1-5-18','S-1-5-32-544')", 'SetAccessRuleProtection($true,$false)', '[IO.Directory]::CreateDirectory($d,$a)',
      "'pasta de trabalho ja existe: '", "'pasta de trabalho nao e nossa: '",
      "Recebidos|%{Remove-Item -LiteralPath $_ -Force -EA 0}", "if(-not (Confere $c))", "'sem roteiro'", "'iniciado'",
    ]) assert.ok(starter.includes(part), `starter lacks ${part}`);
    assert.ok(starter.indexOf('Remove-Item -LiteralPath $_') < starter.indexOf('if(-not (Confere $c))'), 'received copies go before the copy runs');
    assert.ok(!/Windows\\Temp/i.test(starter));
  });

  it('refuses to build a starter from a name or hash it did not make', () => {
    for (const bad of [{ scriptName: "x'; calc; '.ps1" }, { folder: '..\\..\\Windows' }, { sha256: `${SHA}'` }, { sha256: 'AB' }]) {
      assert.throws(() => use('starterScript')({ ...NAMES, sha256: SHA, ...bad }), JSON.stringify(bad));
    }
  });

  for (const [what, build] of BUILDERS) {
    it(`keeps hostile text as data: ${what}`, () => {
      const reference = skeleton(build('benigno'));
      for (const text of HOSTILE) {
        const script = build(text);
        assert.equal(skeleton(script), reference, `the script's own text changed for ${JSON.stringify(text)}`);
        assert.ok(literals(script).some((value) => value.includes(text)), `${JSON.stringify(text)} is not carried whole`);
        assert.ok(!script.includes(text), `${JSON.stringify(text)} appears as script text`);
      }
    });
  }

  it('installs from the job folder, by hash and size, and logs its end', () => {
    const script = use('installScript')({ fileName: 'Pacote.msi', size: 123456, sha256: SHA, params: '/qn /norestart' });
    assert.deepEqual(literals(script), ['Pacote.msi.log', 'Pacote.msi', '/qn /norestart', '']);
    for (const part of ["L 'INICIO'", '$log=Join-Path $PSScriptRoot', `$h='${SHA}'`, '$tam=[int64]123456', "$tipo='msi'",
      "throw 'arquivo diferente do enviado'", "throw 'arquivo nao chegou'", "L ('FIM codigo='+$codigo)", "L ('FIM erro='+$_.Exception.Message)",
      "Remove-Item -LiteralPath $f -Force", "(Get-FileHash -LiteralPath $copia -Algorithm SHA256).Hash -ne $h"]) {
      assert.ok(script.includes(part), `install script lacks ${part}`);
    }
    assert.ok(script.indexOf('Hash -ne $h') < script.indexOf('msiexec.exe'), 'the copy is checked before it runs');
    assert.ok(!/Windows\\Temp/i.test(script));
  });

  it('sends the script file with a byte-order mark and hashes exactly those bytes', async () => {
    const bytes = use('scriptFileBytes')("L 'ação'");
    assert.deepEqual([...bytes.slice(0, 3)], [0xef, 0xbb, 0xbf]);
    assert.equal(Buffer.from(bytes.slice(3)).toString('utf8'), "L 'ação'");
    assert.equal(await use('sha256Hex')(bytes), crypto.createHash('sha256').update(bytes).digest('hex'));
  });

  it('names every job anew: a script per time, an unguessable folder', () => {
    const a = use('newJobNames')('manut-dl', 1767312000000);
    const b = use('newJobNames')('manut-dl', 1767312000000);
    assert.equal(a.scriptName, 'manut-dl-1767312000000.ps1');
    assert.match(a.folder, /^job-[0-9a-f]{16}$/);
    assert.notEqual(a.folder, b.folder);
  });
});

describe('what the panel accepts before anything is sent', () => {
  it('installs .msi, .exe and .jar only, up to 200 MB, under names Windows takes', () => {
    const cases = [
      [{ name: 'Setup.MSI', size: 5 }, null],
      [{ name: 'instalador.exe', size: 209715200 }, null],
      [{ name: 'ArduBlock.jar', size: 5 }, null],
      [{ name: 'pacote.zip', size: 5 }, 'Tipo de arquivo não suportado'],
      [{ name: 'setup', size: 5 }, 'Tipo de arquivo não suportado'],
      [{ name: 'grande.msi', size: 209715201 }, 'Arquivo maior que 200 MB'],
      [{ name: 'a"b.exe', size: 5 }, 'Nome de arquivo inválido no Windows'],
    ];
    for (const [file, expected] of cases) assert.equal(use('installRefusal')(file), expected, file.name);
  });

  it('takes a .jar folder only as an absolute path without ".."', () => {
    const cases = [
      ['C:\\Program Files (x86)\\Arduino\\tools\\ArduBlockTool\\tool', true],
      ['D:\\Ferramentas', true],
      ['Ferramentas\\tool', false],
      ['\\\\servidor\\pasta', false],
      ['C:\\Ferramentas\\..\\Windows\\System32', false],
      ['C:\\Ferramentas\\a"b', false],
      ['C:tool', false],
    ];
    for (const [folder, expected] of cases) assert.equal(use('validJarFolder')(folder), expected, folder);
  });

  it('cleans downloads above a whole number of megabytes, at least 50', () => {
    const cases = [['1000', 1000], [' 50 ', 50], ['49', null], ['1e3', null], ['500; Remove-Item C:\\', null], ['', null], ['-100', null]];
    for (const [text, expected] of cases) assert.equal(use('cleanupSize')(text), expected, text);
  });
});

describe('reading a job\'s log', () => {
  it('reports exit codes 0, 3010 and 1641 as installed, the last two with a restart', () => {
    const cases = [
      ['INICIO\r\nFIM codigo=0\r\n', { state: 'ok', restart: false }],
      ['\uFEFFINICIO\r\nFIM codigo=3010\r\n', { state: 'ok', restart: true }],
      ['INICIO\nFIM codigo=1641', { state: 'ok', restart: true }],
      ['INICIO\nFIM codigo=1603', { state: 'failed', restart: false }],
      ['INICIO\nFIM codigo=-1', { state: 'failed', restart: false }],
      ['INICIO\nFIM erro=arquivo diferente do enviado', { state: 'failed', restart: false }],
      ['INICIO\n', { state: 'pending', restart: false }],
      ['sem registro', { state: 'pending', restart: false }],
      [undefined, { state: 'pending', restart: false }],
    ];
    for (const [log, expected] of cases) assert.deepEqual({ ...use('installOutcome')(log) }, expected, JSON.stringify(log));
  });

  it('shows a clean-up\'s lines without its markers, and tells the three outcomes apart', () => {
    const outcome = (...args) => ({ ...use('cleanupOutcome')(...args), lines: [...use('cleanupOutcome')(...args).lines] });
    assert.deepEqual(outcome('\uFEFFINICIO\r\napagado: C:\\Users\\ana\\Downloads\\x.iso (700 MB)\r\nresumo: 1 arquivo(s), 0.68 GB liberados\r\nFIM ok\r\n', true),
      { status: 'concluído', kind: 'ok', lines: ['apagado: C:\\Users\\ana\\Downloads\\x.iso (700 MB)', 'resumo: 1 arquivo(s), 0.68 GB liberados'] });
    assert.deepEqual(outcome('INICIO\nnao apagado: C:\\x: em uso\n', true),
      { status: 'sem resposta a tempo', kind: 'warn', lines: ['nao apagado: C:\\x: em uso'] });
    assert.deepEqual(outcome('INICIO\nFIM erro=acesso negado', true), { status: 'terminou com erro', kind: 'bad', lines: ['FIM erro=acesso negado'] });
    assert.deepEqual(outcome('', false, 'sem roteiro\r\n'), { status: 'não iniciou', kind: 'bad', lines: ['sem roteiro'] });
  });
});
