#include "professor/app/notebook_package.h"

#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "professor/app/addresses.h"
#include "professor/app/data_names.h"

namespace fs = std::filesystem;

namespace tavelo::professor {

namespace {

std::string joined(const std::vector<std::string>& items, const char* sep) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? sep : "") + items[i];
  return out;
}

}  // namespace

std::string configLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  line += '\n';
  return line;
}

std::string formatAgentCfg(const AgentCfg& cfg) {
  std::string out;
  auto line = [&](std::string_view key, std::string_view value) { out += configLine(key, value); };
  line("server", cfg.primary + ":8765");  // notebooks always dial the standard port
  line("host", cfg.host);
  if (!cfg.extra.empty()) line("extra", joined(cfg.extra, ","));
  line("token", cfg.token);
  line("fingerprint", cfg.fingerprint);
  out += cfg.capabilityLines;
  return out;
}

std::vector<std::string> extraAddresses(std::string_view extraRedes, const std::vector<std::string>& ips,
                                        const std::string& primary) {
  std::vector<std::string> out;
  for (const std::string& raw : split(extraRedes, '\n')) {
    std::string_view line = trim(raw);
    if (!line.empty() && line.front() != '#') out.emplace_back(line);
  }
  for (const std::string& ip : ips)
    if (ip != primary) out.push_back(ip);
  return out;
}

void NotebookPackage::setIdentity(std::string token, std::string fingerprint) {
  std::lock_guard lock(writeMu_);
  token_ = std::move(token);
  fingerprint_ = std::move(fingerprint);
}

void NotebookPackage::writeAgentCfg() {
  std::lock_guard lock(writeMu_);
  AgentCfg cfg;
  cfg.primary = primaryAddress(os_);
  if (cfg.primary.empty()) return;
  cfg.host = os_.hostName();
  cfg.extra = extraAddresses(readFile(dataDir_ / data_names::kExtraNetworks, 1 << 20).value_or(""), privateAddresses(os_),
                             cfg.primary);
  cfg.token = token_;
  cfg.fingerprint = fingerprint_;
  for (const ConfigLines& lines : lines_) cfg.capabilityLines += lines();
  const std::string text = formatAgentCfg(cfg);

  std::vector<fs::path> targets = {dataDir_ / data_names::kNotebookConfig};
  std::error_code ec;
  if (fs::is_directory(dataDir_ / data_names::kNotebookPackage, ec))
    targets.push_back(dataDir_ / data_names::kNotebookPackage / data_names::kNotebookConfig);
  bool ok = true;
  for (const fs::path& target : targets) {
    // It carries the pairing token: readable by the owner only.
    if (auto err = writeFileAtomic(target, text, kModeSecret)) {
      logging::logf("nao consegui gravar %s: %s", utf8Of(target).c_str(), err.message().c_str());
      ok = false;
    }
  }
  if (ok) logging::logf("agente.cfg atualizado para %s", cfg.primary.c_str());
}

}  // namespace tavelo::professor
