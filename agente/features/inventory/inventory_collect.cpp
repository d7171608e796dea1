#include "agente/features/inventory/inventory_collect.h"

#include <array>

#include "agente/platform/host.h"
#include "agente/platform/platform.h"
#include "agente/platform/processes.h"
#include "base/strings.h"

namespace tavelo::agente::features::inventory {

namespace {

// Errors and progress records silenced, and the output in UTF-8 (without a byte-order mark):
// program and user names outside the console's code page arrive intact.
constexpr std::string_view kScript = R"ps(
$ErrorActionPreference = 'SilentlyContinue'
$ProgressPreference = 'SilentlyContinue'
$utf8 = New-Object System.Text.UTF8Encoding $false
try { [Console]::OutputEncoding = $utf8 } catch {}
$OutputEncoding = $utf8
$cs = Get-CimInstance Win32_ComputerSystem
$bios = Get-CimInstance Win32_BIOS
$cpu = Get-CimInstance Win32_Processor | Select-Object -First 1
$os = Get-CimInstance Win32_OperatingSystem
$disk = Get-CimInstance Win32_LogicalDisk -Filter "DeviceID='C:'"
$design = 0; $full = 0
foreach ($b in @(Get-CimInstance -Namespace root\wmi -ClassName BatteryStaticData)) { $design += [double]$b.DesignedCapacity }
foreach ($b in @(Get-CimInstance -Namespace root\wmi -ClassName BatteryFullChargedCapacity)) { $full += [double]$b.FullChargedCapacity }
$battery = $null
if ($design -gt 0 -and $full -gt 0) { $battery = [math]::Min(100, [math]::Round(100 * $full / $design)) }
$keys = @('HKLM:\Software\Microsoft\Windows\CurrentVersion\Uninstall\*', 'HKLM:\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\*')
foreach ($hive in @(Get-ChildItem Registry::HKEY_USERS | Where-Object { $_.PSChildName -match '^S-1-5-21-[\d-]+$' })) {
  $keys += "Registry::HKEY_USERS\$($hive.PSChildName)\Software\Microsoft\Windows\CurrentVersion\Uninstall\*"
}
$programs = @(Get-ItemProperty $keys | Where-Object { $_.DisplayName -and $_.SystemComponent -ne 1 -and -not $_.ParentKeyName } |
  ForEach-Object { [pscustomobject]@{ n = [string]$_.DisplayName; v = [string]$_.DisplayVersion } } | Sort-Object n, v -Unique)
$boot = ''
if ($os.LastBootUpTime) { $boot = $os.LastBootUpTime.ToString("yyyy-MM-dd'T'HH:mm:ss") }
[ordered]@{
  fabricante = ([string]$cs.Manufacturer).Trim()
  modelo = ([string]$cs.Model).Trim()
  serie = ([string]$bios.SerialNumber).Trim()
  processador = ([string]$cpu.Name).Trim()
  ramGB = [math]::Round([double]$cs.TotalPhysicalMemory / 1GB, 1)
  discoGB = [math]::Round([double]$disk.Size / 1GB)
  livreGB = [math]::Round([double]$disk.FreeSpace / 1GB)
  bateria = $battery
  windows = "$($os.Caption) ($($os.Version))"
  ligadoDesde = $boot
  programas = $programs
} | ConvertTo-Json -Compress -Depth 3
)ps";

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// UTF-8 to UTF-16LE bytes (the script is ASCII, but nothing here relies on it).
std::string utf16le(std::string_view s) {
  std::string out;
  auto unit = [&](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
    for (int k = 1; k < len && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    if (c >= 0x10000) {
      c -= 0x10000;
      unit(0xD800 + (c >> 10));
      unit(0xDC00 + (c & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

std::string base64(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

std::string powershellPath(Platform& p) {
  const std::string root = p.host.env("SystemRoot");
  return root.empty() ? "powershell.exe" : root + "\\System32\\WindowsPowerShell\\v1.0\\powershell.exe";
}

}  // namespace

std::string_view inventoryScript() { return kScript; }

std::string encodedCommand(std::string_view script) { return base64(utf16le(script)); }

std::string fromFirstBrace(std::string_view output) {
  const auto brace = output.find('{');
  return std::string(trim(brace == std::string_view::npos ? output : output.substr(brace)));
}

RunSpec inventoryRun(Platform& p) {
  RunSpec job{powershellPath(p),
              {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-EncodedCommand", encodedCommand(kScript)}};
  job.timeLimit = kCollectLimit;
  job.captureOutput = true;
  job.utf8Output = true;  // the script chose UTF-8 for itself
  return job;
}

Result<std::string> collectInventory(Platform& p) {
  RunResult result = p.processes.run(inventoryRun(p));
  std::string text = fromFirstBrace(result.output);
  if (!result.started || result.timedOut || result.exitCode != 0 || !text.starts_with('{'))
    return Failure{!result.error.empty() ? result.error
                   : result.timedOut     ? "tempo esgotado"
                   : result.exitCode != 0 ? "codigo " + std::to_string(result.exitCode)
                                          : ""};
  return text;
}

}  // namespace tavelo::agente::features::inventory
