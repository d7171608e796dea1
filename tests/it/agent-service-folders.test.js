'use strict';
// The installed service (played by the stand-in: host.json "asService") gives its data folders
// their rules before it writes anything there. When the data folder is a link planted by a
// student (here: a symbolic link to the student's own folder), it writes nothing through it,
// tells the system log and standard error why, and stops.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { agenteBinary, parseJournal } = require('./lib/agente');
const { waitUntil, withTimeout } = require('./lib/wait');

// A tree with the agent binary, ProgramData and a stand-in state folder outside the data folder.
async function serviceTree() {
  const root = await fs.mkdtemp(path.join(os.tmpdir(), 'tavelo-servico-'));
  const tree = { root, programData: path.join(root, 'ProgramData'), standin: path.join(root, 'standin'), bin: path.join(root, 'agente') };
  tree.dataDir = path.join(tree.programData, 'Orbela');
  await fs.mkdir(tree.programData);
  await fs.mkdir(tree.standin);
  await fs.copyFile(agenteBinary(), tree.bin);
  await fs.chmod(tree.bin, 0o755);
  await fs.writeFile(path.join(tree.standin, 'host.json'), JSON.stringify({ asService: true, computerName: 'SALA1-PC09', localChannel: '127.0.0.1:9' }));
  return tree;
}

function startService(tree) {
  const env = { ...process.env, ProgramData: tree.programData, TAVELO_STANDIN: tree.standin };
  const child = spawn(tree.bin, [], { cwd: tree.root, env, stdio: ['ignore', 'pipe', 'pipe'] });
  const run = { child, output: '' };
  child.stderr.setEncoding('utf8').on('data', (t) => { run.output += t; });
  child.stdout.setEncoding('utf8').on('data', (t) => { run.output += t; });
  run.exited = new Promise((resolve) => child.once('close', (code, signal) => resolve({ code, signal })));
  return run;
}

async function journal(tree) {
  return parseJournal(await fs.readFile(path.join(tree.standin, 'journal.jsonl'), 'utf8').catch(() => ''));
}

describe('the service and its data folder', () => {
  it('stops, writing nothing, when the data folder is a link a student planted', async () => {
    const tree = await serviceTree();
    try {
      const student = path.join(tree.root, 'Users', 'aluno', 'pasta');
      await fs.mkdir(student, { recursive: true });
      await fs.writeFile(path.join(student, 'meu.txt'), 'do aluno');
      await fs.symlink(student, tree.dataDir);
      const run = startService(tree);
      const exit = await withTimeout(run.exited, 10000, 'the service to stop');
      assert.deepEqual(exit, { code: 1, signal: null }, run.output);
      assert.match(run.output, /servico nao iniciado: pasta de dados insegura: nao e uma pasta comum: /);
      assert.deepEqual(await fs.readdir(student), ['meu.txt'], 'the service wrote through the link');
      const told = (await journal(tree)).filter((e) => e.kind === 'systemLog');
      assert.equal(told.length, 1);
      assert.match(told[0].text, /pasta de dados insegura/);
    } finally {
      await fs.rm(tree.root, { recursive: true, force: true });
    }
  });

  it('secures a plain data folder and its logs folder, then logs there', async () => {
    const tree = await serviceTree();
    const run = startService(tree);
    try {
      await waitUntil(async () => (await fs.readFile(path.join(tree.dataDir, 'agente.log'), 'utf8').catch(() => '')).length > 0,
        { timeoutMs: 8000, what: 'agente.log' });
      assert.ok((await fs.stat(path.join(tree.dataDir, 'logs'))).isDirectory());
      assert.equal((await journal(tree)).filter((e) => e.kind === 'systemLog').length, 0);
    } finally {
      run.child.kill('SIGKILL');
      await run.exited;
      await fs.rm(tree.root, { recursive: true, force: true });
    }
  });
});
