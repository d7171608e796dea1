'use strict';
// What a software installation runs on each notebook, and how its log reads. The script waits for
// the installer among the files of exactly its size in any user's "Recebidos", takes it only when
// its SHA-256 is the one computed here, copies it into the job's protected folder, deletes the
// received copy, checks the copy again and installs it: a .jar is copied to its folder, a .msi
// goes through msiexec, an .exe runs with the chosen parameters.

const INSTALL_LIMIT_BYTES = 209715200;
const INSTALL_KINDS = { '.msi': 'msi', '.exe': 'exe', '.jar': 'jar' };
const INSTALL_DEFAULT_PARAMS = { msi: '/qn /norestart', exe: '/S' };
const INSTALL_PRESETS = [
  ['Padrão (/S)', '/S'], ['Inno Setup', '/VERYSILENT /SUPPRESSMSGBOXES /NORESTART'], ['MSI', '/qn /norestart'],
  ['InstallShield', '/s /v"/qn"'],
];
const JAR_DEFAULT_FOLDER = 'C:\\Program Files (x86)\\Arduino\\tools\\ArduBlockTool\\tool';
const INSTALL_SUCCESS_CODES = [0, 3010, 1641];
const INSTALL_RESTART_CODES = [3010, 1641];
const WINDOWS_NAME_BAD = /[<>:"/\\|?*\x00-\x1f]/;

// 'msi', 'exe', 'jar', or null for a file this tool does not install.
function installKind(fileName) {
  const dot = fileName.lastIndexOf('.');
  return dot < 0 ? null : INSTALL_KINDS[fileName.slice(dot).toLowerCase()] ?? null;
}

// Why a chosen file cannot be installed, or null.
function installRefusal({ name, size }) {
  if (!installKind(name)) return 'Tipo de arquivo não suportado';
  if (size > INSTALL_LIMIT_BYTES) return 'Arquivo maior que 200 MB';
  if (WINDOWS_NAME_BAD.test(name) || /[. ]$/.test(name)) return 'Nome de arquivo inválido no Windows';
  return null;
}

// A folder for a .jar: a drive's absolute path, without ".." and without characters Windows
// refuses in names.
function validJarFolder(folder) {
  const parts = folder.split(/[\\/]/);
  return /^[A-Za-z]:\\/.test(folder) && !parts.includes('..') && !parts.slice(1).some((p) => WINDOWS_NAME_BAD.test(p));
}

function installLogName(fileName) {
  return `${fileName}.log`;
}

function installScript({ fileName, size, sha256, params = '', folder = '' }) {
  const kind = installKind(fileName);
  if (!kind || !Number.isSafeInteger(size) || size < 0 || !SHA256_HEX.test(sha256)) throw new Error('instalação inválida');
  return jobScriptHead(installLogName(fileName)) + String.raw`try{
$nome=${psText(fileName)};$par=${psText(params)};$dest=${psText(folder)}
$h='${sha256}';$tam=[int64]${size};$tipo='${kind}'
$copia=Join-Path $PSScriptRoot ('instalador.'+$tipo)
if([IO.Path]::GetFileName($nome) -ne $nome){throw 'nome de arquivo invalido'}
if($tipo -eq 'jar' -and ($dest -notmatch '^[A-Za-z]:\\' -or ($dest -split '[\\/]') -contains '..')){throw 'pasta de destino invalida'}
$visto=@{};$diferente=$false;$f=$null
for($i=0;$i -lt 600 -and -not $f;$i++){
foreach($u in Get-ChildItem -LiteralPath ($env:SystemDrive+'\Users') -Directory -Force -EA 0){
foreach($c in Get-ChildItem -LiteralPath (Join-Path $u.FullName 'Downloads\Recebidos') -File -Force -EA 0){
if($c.Length -ne $tam -or ($c.Attributes -band 1024)){continue}
$k=$c.FullName+'|'+$c.LastWriteTimeUtc.Ticks
if($visto.ContainsKey($k)){continue}
$visto[$k]=1
try{$x=(Get-FileHash -LiteralPath $c.FullName -Algorithm SHA256).Hash}catch{$x=''}
if($x -eq $h){$f=$c.FullName;break}
$diferente=$true}
if($f){break}}
if(-not $f){Start-Sleep 2}}
if(-not $f){if($diferente){throw 'arquivo diferente do enviado'};throw 'arquivo nao chegou'}
[IO.File]::Copy($f,$copia,$true)
Remove-Item -LiteralPath $f -Force -EA 0
if((Get-FileHash -LiteralPath $copia -Algorithm SHA256).Hash -ne $h){throw 'arquivo diferente do enviado'}
if($tipo -eq 'jar'){
$null=[IO.Directory]::CreateDirectory($dest)
[IO.File]::Copy($copia,[IO.Path]::Combine($dest,$nome),$true)
$codigo=0
}elseif($tipo -eq 'msi'){
$p=Start-Process -FilePath ($env:SystemRoot+'\System32\msiexec.exe') -ArgumentList ('/i "'+$copia+'" '+$par) -Wait -PassThru -WindowStyle Hidden
$codigo=$p.ExitCode
}elseif($par.Trim()){
$p=Start-Process -FilePath $copia -ArgumentList $par -Wait -PassThru -WindowStyle Hidden
$codigo=$p.ExitCode
}else{
$p=Start-Process -FilePath $copia -Wait -PassThru -WindowStyle Hidden
$codigo=$p.ExitCode}
L ('FIM codigo='+$codigo)
}catch{L ('FIM erro='+$_.Exception.Message)}
finally{if($copia){Remove-Item -LiteralPath $copia -Force -EA 0}}
`;
}

// What one notebook's log says: {state: 'ok' | 'failed' | 'pending', restart}.
function installOutcome(log) {
  if (!hasEnded(log)) return { state: 'pending', restart: false };
  const code = /(^|\n)FIM codigo=(-?\d+)/.exec(log);
  const exit = code ? Number(code[2]) : null;
  if (exit === null || !INSTALL_SUCCESS_CODES.includes(exit)) return { state: 'failed', restart: false };
  return { state: 'ok', restart: INSTALL_RESTART_CODES.includes(exit) };
}
