'use strict';
// Jobs that run a PowerShell script as the notebook's service account, in two stages. The script
// travels as a file to the students' "Recebidos" folder, where anyone could put a file of the
// same name; so the starter, a short remote command, takes it only when its SHA-256 is the one
// the panel computed, copies it into a fresh folder under the service's data folder that only the
// system and the administrators can write (refusing a folder of that name it did not create),
// deletes the received copies, checks the copy again and runs it hidden. The script keeps its log
// beside itself, where the panel reads it with further remote commands. Whatever the teacher types
// reaches a script only through psText, as data.

const { pickFile, postFile, megabytes } = borrow('files');
const { execJob } = borrow('exec');

const PS_COMMAND_PREFIX = 'powershell -NoProfile -ExecutionPolicy Bypass -EncodedCommand ';
const STARTER_WAIT_S = 20;  // the starter must answer within the notebook's 30 s command limit
const JOB_FOLDER = /^job-[0-9a-f]{16}$/;
const JOB_SCRIPT = /^[a-z-]+-\d+\.ps1$/;
const SHA256_HEX = /^[0-9a-f]{64}$/;

const utf8Bytes = (text) => new TextEncoder().encode(text);
const hexOf = (bytes) => [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');

function bytesToBase64(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

// The command line that runs `script`: its text as UTF-16 little-endian, in Base64.
function powershellCommand(script) {
  const bytes = new Uint8Array(script.length * 2);
  for (let i = 0; i < script.length; i++) {
    const unit = script.charCodeAt(i);
    bytes[2 * i] = unit & 0xff;
    bytes[2 * i + 1] = unit >> 8;
  }
  return PS_COMMAND_PREFIX + bytesToBase64(bytes);
}

// A PowerShell expression that yields `text` unchanged whatever it holds: its UTF-8 bytes in
// Base64 (no quote can end the literal), decoded on the notebook.
function psText(text) {
  return `([Text.Encoding]::UTF8.GetString([Convert]::FromBase64String('${bytesToBase64(utf8Bytes(String(text)))}')))`;
}

async function sha256Hex(bytes) {
  return hexOf(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)));
}

// The script file as the notebook gets it: UTF-8 after a byte-order mark, which Windows
// PowerShell needs to read it as UTF-8.
function scriptFileBytes(script) {
  const body = utf8Bytes(script);
  const bytes = new Uint8Array(body.length + 3);
  bytes.set([0xef, 0xbb, 0xbf]);
  bytes.set(body, 3);
  return bytes;
}

// A job's names: its script file (the base name, "-" and the time in milliseconds) and its
// working folder, new and unguessable for every job.
function newJobNames(base, now = Date.now()) {
  return { scriptName: `${base}-${now}.ps1`, folder: `job-${hexOf(crypto.getRandomValues(new Uint8Array(8)))}` };
}

function checkJobNames({ scriptName, folder }) {
  if (!JOB_SCRIPT.test(scriptName) || !JOB_FOLDER.test(folder)) throw new Error('nome de tarefa inválido');
}

// The job's working folder on the notebook, as a PowerShell expression.
const jobFolderPs = (folder) => `(Join-Path $env:ProgramData 'Orbela\\${folder}')`;

// Prints "iniciado" once the script is running from the protected folder; otherwise the reason.
function starterScript({ scriptName, folder, sha256 }) {
  checkJobNames({ scriptName, folder });
  if (!SHA256_HEX.test(sha256)) throw new Error('hash inválido');
  return String.raw`trap{'erro: '+$_.Exception.Message;exit 1}
$ErrorActionPreference='Stop'
$n='${scriptName}';$h='${sha256}';$d=${jobFolderPs(folder)};$ok=@('S-1-5-18','S-1-5-32-544')
function Recebidos{Get-ChildItem -LiteralPath ($env:SystemDrive+'\Users') -Directory -Force -EA 0|%{Join-Path $_.FullName ('Downloads\Recebidos\'+$n)}|?{Test-Path -LiteralPath $_ -PathType Leaf}}
function Confere($p){try{(Get-FileHash -LiteralPath $p -Algorithm SHA256).Hash -eq $h}catch{$false}}
$f=$null
for($i=0;$i -lt ${STARTER_WAIT_S} -and -not $f;$i++){$f=Recebidos|?{(Get-Item -LiteralPath $_ -Force).Length -gt 0 -and (Confere $_)}|Select-Object -First 1;if(-not $f){Start-Sleep 1}}
if(-not $f){'sem roteiro';exit 1}
if(Test-Path -LiteralPath $d){'pasta de trabalho ja existe: '+$d;exit 1}
$a=New-Object System.Security.AccessControl.DirectorySecurity
$a.SetAccessRuleProtection($true,$false)
foreach($x in $ok){$a.AddAccessRule((New-Object System.Security.AccessControl.FileSystemAccessRule((New-Object System.Security.Principal.SecurityIdentifier $x),'FullControl','ContainerInherit,ObjectInherit','None','Allow')))}
$null=[IO.Directory]::CreateDirectory($d,$a)
$g=Get-Acl -LiteralPath $d
$alheio=@($g.Access|?{$ok -notcontains $_.IdentityReference.Translate([Security.Principal.SecurityIdentifier]).Value}).Count
if((((Get-Item -LiteralPath $d -Force).Attributes -band 1024) -ne 0) -or (-not $g.AreAccessRulesProtected) -or ($ok -notcontains $g.GetOwner([Security.Principal.SecurityIdentifier]).Value) -or $alheio){'pasta de trabalho nao e nossa: '+$d;exit 1}
$c=Join-Path $d $n
[IO.File]::Copy($f,$c)
Recebidos|%{Remove-Item -LiteralPath $_ -Force -EA 0}
if(-not (Confere $c)){Remove-Item -LiteralPath $c -Force;'roteiro diferente do enviado';exit 1}
Start-Process -WindowStyle Hidden -FilePath ($PSHOME+'\powershell.exe') -ArgumentList @('-NoProfile','-ExecutionPolicy','Bypass','-File',('"'+$c+'"'))
'iniciado'
`;
}

// Prints the job's log, or "sem registro" while there is none.
function logReadScript(folder, logName) {
  if (!JOB_FOLDER.test(folder)) throw new Error('nome de tarefa inválido');
  return String.raw`$l=Join-Path ${jobFolderPs(folder)} ${psText(logName)}
if(Test-Path -LiteralPath $l -PathType Leaf){Get-Content -LiteralPath $l -Raw -Encoding UTF8}else{'sem registro'}
`;
}

// The opening lines every job script shares: its log in its own folder, and the first marker.
function jobScriptHead(logName) {
  return String.raw`$ErrorActionPreference='Stop'
$log=Join-Path $PSScriptRoot ${psText(logName)}
function L($t){Add-Content -LiteralPath $log -Value $t -Encoding UTF8}
L 'INICIO'
`;
}

const hasEnded = (log) => /(^|\n)FIM/.test(log ?? '');
const startedJob = (out) => /(^|\n)iniciado\s*$/.test(out ?? '');

// The log's lines without its markers: the first "INICIO" and a final "FIM ok" go; a final
// "FIM erro=..." stays, since it is the reason.
function logLines(log) {
  const lines = String(log ?? '').replace(/^\uFEFF/, '').split(/\r?\n/).filter((line) => line.trim() !== '');
  if (lines[0] === 'INICIO') lines.shift();
  if (lines.length && /^FIM( ok)?$/.test(lines[lines.length - 1])) lines.pop();
  return lines;
}

// A failed step of a job, with the title the teacher sees.
function jobError(title, err) {
  return Object.assign(new Error(err.message), { title });
}

// Sends the script to `ids` and starts it there. Resolves {folder, started, refused}: the answers
// of the notebooks that started it, and every other notebook with what it answered, if anything.
async function startRemoteJob(ids, base, script) {
  const names = newJobNames(base);
  const bytes = scriptFileBytes(script);
  const sha256 = await sha256Hex(bytes);
  try {
    await postFile(new File([bytes], names.scriptName), ids);
  } catch (err) {
    throw jobError('Falha no envio', err);
  }
  let last;
  try {
    last = await execJob(ids, powershellCommand(starterScript({ ...names, sha256 })));
  } catch (err) {
    throw jobError('Não consegui iniciar', err);
  }
  const answers = last.results ?? [];
  if (!answers.length) throw jobError('Nenhum notebook respondeu.', new Error(`${last.expect} notebook(s) alcançado(s).`));
  const started = answers.filter((r) => startedJob(r.out));
  const refused = ids.filter((id) => !started.some((r) => r.id === id))
    .map((id) => answers.find((r) => r.id === id) ?? { id, name: nameOf(agentById(id)), out: '' });
  return { folder: names.folder, started, refused };
}

// Reads the logs of `ids` every `pollMs` until each has its end marker or `limitMs` has passed;
// resolves identifier -> the last log read. A round that fails is simply retried at the next.
async function followJobLogs(ids, folder, logName, { pollMs, limitMs, onRound = () => {} }) {
  const logs = new Map();
  const until = Date.now() + limitMs;
  const command = powershellCommand(logReadScript(folder, logName));
  let waiting = [...ids];
  while (waiting.length && Date.now() < until) {
    await sleep(Math.min(pollMs, Math.max(0, until - Date.now())));
    const last = await execJob(waiting, command).catch(() => null);
    for (const r of last?.results ?? []) logs.set(r.id, r.out ?? '');
    waiting = waiting.filter((id) => !hasEnded(logs.get(id)));
    onRound(ids.length - waiting.length, ids.length);
  }
  return logs;
}

// One notebook's block of a result dialog; every outside text escaped.
function jobResultHtml(name, status, kind, lines = [], note = '') {
  const details = lines.length ? `<pre class="exec-out">${esc(lines.join('\n'))}</pre>` : '';
  return `<h3 class="job-${kind}">${esc(name)} · ${esc(status)}</h3>${note ? `<p>${esc(note)}</p>` : ''}${details}`;
}
