#include "professor/uso.h"

#include <array>
#include <utility>

#include "base/files.h"
#include "base/json.h"

namespace tavelo::professor {

namespace {

using Pair = std::pair<std::string_view, std::string_view>;

constexpr std::array<Pair, 12> kRouteCounters = {{
    {"/api/exec", "comando"},        {"/api/send", "enviar_arquivo"},  {"/api/agenda", "agenda"},
    {"/api/sites", "bloquear_sites"}, {"/api/wallpaper", "papel_de_parede"}, {"/api/protecao", "protecao"},
    {"/api/chamada", "chamada"},     {"/api/enquete", "enquete"},      {"/api/chat", "chat"},
    {"/api/inventario", "inventario"}, {"/api/projetar", "projetar_aluno"}, {"/api/prova", "modo_prova"},
}};

constexpr std::array<Pair, 13> kCommandCounters = {{
    {"msg", "aviso"},           {"block", "bloquear"},        {"closewin", "fechar_janelas"},
    {"url", "abrir_site"},      {"run", "abrir_programa"},    {"polrelease", "liberar_travas"},
    {"usbrelease", "liberar_pendrive"}, {"shot", "print"},    {"shutdown", "desligar"},
    {"restart", "reiniciar"},   {"volume", "volume"},         {"mute", "volume"},
    {"unmute", "volume"},
}};

template <std::size_t N>
std::string_view lookup(const std::array<Pair, N>& table, std::string_view key) {
  for (const auto& [k, v] : table)
    if (k == key) return v;
  return {};
}

UsoTable parseTable(std::string_view text) {
  UsoTable table;
  auto doc = json::parse(text);
  if (!doc || !doc->is_object()) return table;
  for (auto it = doc->begin(); it != doc->end(); ++it)
    if (it->is_number_integer()) table[it.key()] = it->get<std::int64_t>();
  return table;
}

std::string formatTable(const UsoTable& table) {
  json::OrderedJson doc = json::OrderedJson::object();
  for (const auto& [name, count] : table) doc[name] = count;
  return json::dumpIndented(doc);
}

}  // namespace

std::string_view counterForRoute(std::string_view path) { return lookup(kRouteCounters, path); }
std::string_view counterForCommand(std::string_view c) { return lookup(kCommandCounters, c); }

void UsoStore::loadOnce() {
  if (std::exchange(loaded_, true)) return;
  // Small file; read once at the first use, before any count could be written.
  if (auto text = readFile(file_, 1 << 20)) counts_ = parseTable(*text);
}

void UsoStore::contarUso(std::string_view name) {
  if (name.empty()) return;
  {
    std::lock_guard lock(mu_);
    loadOnce();
    auto it = counts_.find(name);
    if (it == counts_.end()) it = counts_.emplace(std::string(name), 0).first;
    ++it->second;
  }
  save();
}

UsoTable UsoStore::usoSnapshot() {
  std::lock_guard lock(mu_);
  loadOnce();
  return counts_;
}

void UsoStore::usoEnviado(const UsoTable& reported) {
  {
    std::lock_guard lock(mu_);
    loadOnce();
    for (const auto& [name, count] : reported) {
      auto it = counts_.find(name);
      if (it == counts_.end()) continue;
      it->second -= count;
      if (it->second <= 0) counts_.erase(it);
    }
  }
  save();
}

void UsoStore::save() {
  {
    std::lock_guard lock(mu_);
    dirty_ = true;
    if (writing_) return;  // the running writer picks this change up
    writing_ = true;
  }
  for (;;) {
    std::string text;
    {
      std::lock_guard lock(mu_);
      if (!dirty_) {
        writing_ = false;
        return;
      }
      dirty_ = false;
      text = formatTable(counts_);
    }
    (void)writeFileAtomic(file_, text, kModePublic);  // a failed write is retried with the next change
  }
}

net::HttpResponse CountingHandler::handle(const net::HttpRequest& request) {
  if (request.method == "POST" && panel_.admits(request)) uso_.contarUso(counterForRoute(request.path));
  return panel_.handle(request);
}

}  // namespace tavelo::professor
