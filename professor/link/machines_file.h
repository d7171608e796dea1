#pragma once
// The text of "maquinas.json": the known notebooks' records, without the registry they live in.
#include <string>
#include <string_view>
#include <vector>

#include "professor/link/registry.h"

namespace tavelo::professor {

// The file's text for these records (identifier order, every key present).
std::string formatMachines(const std::vector<AgentPtr>& agents);
// Offline records from the file's text; nothing for a damaged text.
std::vector<AgentPtr> parseMachines(std::string_view text);

}  // namespace tavelo::professor
