#include "agente/service/config.h"

#include "base/files.h"
#include "base/strings.h"

namespace tavelo::agente {

std::string normaliseFingerprint(std::string_view value) {
  std::string out;
  for (char c : value)
    if (c != ':') out += c;
  return toLower(out);
}

namespace {

void takeFirst(std::string& field, const std::string& value) {
  if (field.empty()) field = value;
}

}  // namespace

AgentConfig parseAgentCfg(std::string_view text, const AgentOptions& options) {
  AgentConfig cfg;
  cfg.server = options.server;
  cfg.token = options.token;
  // The option is normalised like the file's value, so a pasted "AB:CD:..." still matches.
  cfg.fingerprint = normaliseFingerprint(options.fingerprint);
  for (const std::string& raw : split(text, '\n')) {
    std::string_view line = trim(raw);
    auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key = toLower(trim(line.substr(0, eq)));
    const std::string value(trim(line.substr(eq + 1)));
    if (key == "server") takeFirst(cfg.server, value);
    else if (key == "token") takeFirst(cfg.token, value);
    else if (key == "fingerprint") takeFirst(cfg.fingerprint, normaliseFingerprint(value));
    else if (key == "host") cfg.host = value;
    else if (key == "extra") cfg.extra = split(value, ',');
    else if (key == "libhash") cfg.libhash = value;
    else if (key == "libsalt") cfg.libsalt = value;
    else if (key == "lang") cfg.lang = value;
    else if (key == "libiter") {
      auto n = parseInt(value);
      if (n && *n > 9999) cfg.libiter = *n;
      else if (n) cfg.libiterTooLow = true;
    }
  }
  return cfg;
}

AgentConfig loadConfig(const std::filesystem::path& executable, const AgentOptions& options) {
  auto text = readFile(executable.parent_path() / "agente.cfg", 1 << 20);
  return parseAgentCfg(text.value_or(""), options);
}

}  // namespace tavelo::agente
