#include "bench/console_replies.h"

#include <array>

#include "base/json.h"
#include "base/strings.h"

namespace tavelo::bench {

namespace {

// The messages the console logs on its own while notebooks come and go.
constexpr std::array<std::string_view, 7> kRoutineMessages = {
    "Painel em http://",  "Agentes (TLS) em ", "Impressao digital do certificado: ",
    "agente conectado: ", "agente saiu: ",     "agente.cfg atualizado para ",
    "Pasta compartilhada: ",
};

// The panel's address with its key, on standard output and so without a time.
constexpr std::string_view kPanelAddressLine = "Painel em http://";

// "2006/01/02 15:04:05 "
constexpr std::size_t kTimestampSize = 20;

bool hasTimestamp(std::string_view line) {
  return line.size() >= kTimestampSize && line[4] == '/' && line[7] == '/' && line[10] == ' ' && line[13] == ':' &&
         line[16] == ':' && line[19] == ' ';
}

bool isRoutine(std::string_view line) {
  if (line.starts_with(kPanelAddressLine)) return true;
  if (!hasTimestamp(line)) return false;
  const std::string_view message = line.substr(kTimestampSize);
  for (std::string_view routine : kRoutineMessages)
    if (message.starts_with(routine)) return true;
  return false;
}

}  // namespace

std::optional<std::vector<Card>> parseCards(std::string_view body) {
  auto doc = json::parse(body);
  if (!doc || !doc->is_array()) return std::nullopt;
  std::vector<Card> cards;
  cards.reserve(doc->size());
  for (const json::Json& item : *doc) {
    if (!item.is_object()) return std::nullopt;
    Card card;
    if (!json::readString(item, "id", card.id) || !json::readBool(item, "online", card.online) ||
        !json::readString(item, "user", card.user))
      return std::nullopt;
    cards.push_back(std::move(card));
  }
  return cards;
}

std::optional<std::size_t> machinesWithUser(std::string_view text, std::string_view user) {
  auto doc = json::parse(text);
  if (!doc || !doc->is_object()) return std::nullopt;
  std::size_t count = 0;
  for (const json::Json& entry : *doc) {
    std::string entryUser;
    if (entry.is_object() && json::readString(entry, "user", entryUser) && entryUser == user) ++count;
  }
  return count;
}

std::vector<std::string> unexpectedLogLines(std::string_view output) {
  std::vector<std::string> out;
  for (const std::string& line : split(output, '\n'))
    if (!trim(line).empty() && !isRoutine(line)) out.push_back(line);
  return out;
}

}  // namespace tavelo::bench
