#pragma once
// Reading what the console says back: its notebook list, its "maquinas.json" and its log.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::bench {

struct Card {
  std::string id;
  bool online = false;
  std::string user;
};

// The cards of a "/api/agents" reply; nothing when it is not the expected JSON array.
std::optional<std::vector<Card>> parseCards(std::string_view body);

// How many entries of "maquinas.json" carry `user` (the last hello of the run's notebooks says
// which run phase they belong to); nothing when the text is not a JSON object.
std::optional<std::size_t> machinesWithUser(std::string_view text, std::string_view user);

// The lines of the console's output that are neither start-up lines nor notebooks coming and
// going: anything else (a failed write, an exception) is a fault under load.
std::vector<std::string> unexpectedLogLines(std::string_view output);

}  // namespace tavelo::bench
