#include "agente/features/open/apps.h"

#include <algorithm>
#include <map>

#include "agente/platform/shell.h"
#include "base/strings.h"

namespace tavelo::agente::features::open {

namespace {

const std::map<std::string, std::string, std::less<>> kFriendlyNames{
    {"calc", "Calculadora"},    {"notepad", "Bloco de Notas"}, {"mspaint", "Paint"},
    {"winword", "Word"},        {"excel", "Excel"},            {"powerpnt", "PowerPoint"},
    {"chrome", "Google Chrome"}, {"msedge", "Microsoft Edge"}, {"explorer", "Explorador de Arquivos"},
    {"firefox", "Firefox"}};

}  // namespace

CommandLine splitCommandLine(std::string_view text) {
  text = trim(text);
  if (text.starts_with('"')) {
    const auto close = text.find('"', 1);
    if (close == std::string_view::npos) return {std::string(text), ""};
    return {std::string(text.substr(1, close - 1)), std::string(trim(text.substr(close + 1)))};
  }
  const auto blank = text.find_first_of(" \t", 1);
  if (blank == std::string_view::npos) return {std::string(text), ""};
  return {std::string(text.substr(0, blank)), std::string(trim(text.substr(blank + 1)))};
}

std::string appLabel(std::string_view commandLine) {
  std::string program = splitCommandLine(commandLine).program;
  std::replace(program.begin(), program.end(), '\\', '/');
  const std::string last = program.substr(program.rfind('/') + 1);
  std::string key = last;
  if (key.ends_with(".exe")) key.resize(key.size() - 4);
  auto it = kFriendlyNames.find(toLower(key));
  return it != kFriendlyNames.end() ? it->second : last;
}

bool openApp(IShell& shell, std::string_view commandLine) {
  const std::string text(trim(commandLine));
  if (text.empty()) return false;
  if (shell.exists(text)) return shell.open(text, "");
  const auto [program, arguments] = splitCommandLine(text);
  return shell.open(program, arguments);
}

}  // namespace tavelo::agente::features::open
