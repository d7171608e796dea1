'use strict';
// The maintenance jobs' scripts. Both delete files as the service account inside folders that
// students control, so their walk never enters a link or a junction (nor starts below one): a
// student cannot point it at system files.

const CLEANUP_MIN_MB = 50;
const CLEANUP_JOBS = {
  limpdl: { base: 'manut-dl', log: 'manut-dl.log', limitMs: 15 * 60000 },
  limpcache: { base: 'manut-cache', log: 'manut-cache.log', limitMs: 20 * 60000 },
};

// Limpar folder days minBytes skip detail: deletes the files under the folder older than `days`
// and larger than `minBytes`, skipping subfolders named in `skip`; logs each file when `detail`;
// returns the count and adds the bytes to $script:liberados.
const CLEANUP_WALKER = String.raw`$script:liberados=0
function SemLink($p){while($p -and $p.Length -gt 3){$i=Get-Item -LiteralPath $p -Force -EA 0;if(-not $i -or ($i.Attributes -band 1024)){return $false};$p=Split-Path $p -Parent};$true}
function Limpar($raiz,$dias,$minimo,$pular,$detalhe){
if(-not (Test-Path -LiteralPath $raiz -PathType Container) -or -not (SemLink $raiz)){return 0}
$n=0;$antes=(Get-Date).AddDays(-$dias)
$pilha=New-Object Collections.Stack;$pilha.Push($raiz)
while($pilha.Count){foreach($e in Get-ChildItem -LiteralPath $pilha.Pop() -Force -EA 0){
if($e.Attributes -band 1024){continue}
if($e.PSIsContainer){if($pular -notcontains $e.Name){$pilha.Push($e.FullName)};continue}
if($e.Length -le $minimo -or $e.LastWriteTime -gt $antes){continue}
try{Remove-Item -LiteralPath $e.FullName -Force;$n++;$script:liberados+=$e.Length;if($detalhe){L ('apagado: '+$e.FullName+' ('+[math]::Round($e.Length/1MB)+' MB)')}}
catch{if($detalhe){L ('nao apagado: '+$e.FullName+': '+$_.Exception.Message)}}}}
$n}
$perfis=@(Get-ChildItem -LiteralPath ($env:SystemDrive+'\Users') -Directory -Force -EA 0|?{-not ($_.Attributes -band 1024)})
function GB($b){[math]::Round($b/1GB,2)}
`;

// A whole number of megabytes, at least the minimum, or null.
function cleanupSize(text) {
  const trimmed = String(text ?? '').trim();
  if (!/^\d{1,7}$/.test(trimmed)) return null;
  const mb = Number(trimmed);
  return mb >= CLEANUP_MIN_MB ? mb : null;
}

function bigDownloadsScript(mb) {
  return jobScriptHead(CLEANUP_JOBS.limpdl.log) + CLEANUP_WALKER + String.raw`try{
$minimo=[int64]${psText(mb)}*1MB;$n=0
foreach($u in $perfis){
$pastas=@(Join-Path $u.FullName 'Downloads')+@(Get-ChildItem -LiteralPath $u.FullName -Directory -Force -Filter 'OneDrive*' -EA 0|%{Join-Path $_.FullName 'Downloads'})
foreach($p in $pastas){$n+=Limpar $p 0 $minimo @('Recebidos') $true}}
L ('resumo: '+$n+' arquivo(s), '+(GB $script:liberados)+' GB liberados')
L 'FIM ok'
}catch{L ('FIM erro='+$_.Exception.Message)}
`;
}

function cacheScript() {
  return jobScriptHead(CLEANUP_JOBS.limpcache.log) + CLEANUP_WALKER + String.raw`try{
$w=$env:SystemRoot
foreach($s in 'wuauserv','bits'){Stop-Service -Name $s -Force -EA 0}
$n=Limpar ($w+'\SoftwareDistribution\Download') 0 -1 @() $false
foreach($s in 'bits','wuauserv'){Start-Service -Name $s -EA 0}
L ('cache do Windows Update: '+$n+' arquivo(s)')
$n=Limpar ($w+'\Temp') 1 -1 @('inst') $false
foreach($u in $perfis){$n+=Limpar (Join-Path $u.FullName 'AppData\Local\Temp') 1 -1 @() $false}
L ('temporarios: '+$n+' arquivo(s)')
$n=Limpar ($env:SystemDrive+'\$Recycle.Bin') 0 -1 @() $false
L ('lixeiras: '+$n+' arquivo(s)')
$n=0
foreach($u in $perfis){$l=Join-Path $u.FullName 'AppData\Local'
foreach($c in @(Get-ChildItem -Path ($l+'\Google\Chrome\User Data\*\Cache'),($l+'\Microsoft\Edge\User Data\*\Cache'),($l+'\Mozilla\Firefox\Profiles\*\cache2') -Directory -Force -EA 0)){$n+=Limpar $c.FullName 0 -1 @() $false}}
L ('caches de navegador: '+$n+' arquivo(s)')
$n=Limpar ($w+'\Minidump') 0 -1 @() $false
$n+=Limpar ($env:ProgramData+'\Microsoft\Windows\WER\ReportQueue') 0 -1 @() $false
$n+=Limpar ($env:ProgramData+'\Microsoft\Windows\WER\ReportArchive') 0 -1 @() $false
foreach($u in $perfis){$n+=Limpar (Join-Path $u.FullName 'AppData\Local\CrashDumps') 0 -1 @() $false
$n+=Limpar (Join-Path $u.FullName 'AppData\Local\Microsoft\Windows\WER\ReportQueue') 0 -1 @() $false}
L ('despejos e relatorios de erro: '+$n+' arquivo(s)')
& ($w+'\System32\ipconfig.exe') /flushdns|Out-Null
L 'cache de DNS limpo'
$m=$env:ProgramFiles+'\Windows Defender\MpCmdRun.exe'
if(Test-Path -LiteralPath $m){& $m -SignatureUpdate|Out-Null;L ('antivirus: atualizacao terminou com codigo '+$LASTEXITCODE)}
$livre=(Get-CimInstance Win32_LogicalDisk -Filter ("DeviceID='"+$env:SystemDrive+"'")).FreeSpace
L ('liberado: '+(GB $script:liberados)+' GB; livre agora: '+(GB $livre)+' GB')
L 'FIM ok'
}catch{L ('FIM erro='+$_.Exception.Message)}
`;
}

// One notebook's result: {status, kind, lines}.
function cleanupOutcome(log, started, starterOut = '') {
  if (!started) return { status: 'não iniciou', kind: 'bad', lines: logLines(starterOut) };
  const lines = logLines(log);
  if (!hasEnded(log)) return { status: 'sem resposta a tempo', kind: 'warn', lines };
  if (/(^|\n)FIM erro=/.test(log)) return { status: 'terminou com erro', kind: 'bad', lines };
  return { status: 'concluído', kind: 'ok', lines };
}
