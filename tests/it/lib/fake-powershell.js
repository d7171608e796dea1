'use strict';
// A "powershell" for the stand-in's remote commands, which run through /bin/sh: placed first on
// PATH, it decodes the -EncodedCommand script, notes it in the notebook's stand-in folder
// ("powershell-runs.jsonl", one {script} per line) and answers from that folder's
// "powershell-answers.json": [{when, out, code}], the first entry whose `when` the script contains
// (no entry: nothing printed, exit code 1). Each agent's own ProgramData tells the folders apart.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const ANSWERS = 'powershell-answers.json';
const RUNS = 'powershell-runs.jsonl';

const standinOf = (programData) => path.join(programData, 'Orbela', 'standin');

// Makes the program in a new folder; returns that folder, to be put first on PATH.
function installFakePowershell() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-powershell-'));
  const program = path.join(dir, 'powershell');
  fs.writeFileSync(program, `#!/bin/sh\nexec '${process.execPath}' '${__filename}' "$@"\n`, { mode: 0o755 });
  return dir;
}

function decodedScript(args) {
  const at = args.indexOf('-EncodedCommand');
  return at < 0 ? '' : Buffer.from(args[at + 1] ?? '', 'base64').toString('utf16le');
}

// The answers an agent's PowerShell gives from now on.
async function setPowershellAnswers(agent, answers) {
  await agent.writeStandin(ANSWERS, JSON.stringify(answers));
}

async function powershellRuns(agent) {
  const text = (await agent.readData(`standin/${RUNS}`)) ?? '';
  return text.split('\n').filter(Boolean).map((line) => JSON.parse(line).script);
}

function main() {
  const script = decodedScript(process.argv.slice(2));
  const dir = standinOf(process.env.ProgramData ?? '');
  fs.appendFileSync(path.join(dir, RUNS), `${JSON.stringify({ script })}\n`);
  let answers = [];
  try {
    answers = JSON.parse(fs.readFileSync(path.join(dir, ANSWERS), 'utf8'));
  } catch {
    // no answers: the run fails
  }
  const answer = answers.find((a) => script.includes(a.when));
  if (!answer) process.exit(1);
  process.stdout.write(answer.out ?? '');
  process.exitCode = answer.code ?? 0;
}

if (require.main === module) main();

module.exports = { installFakePowershell, setPowershellAnswers, powershellRuns };
