#pragma once
// The stand-in's record of side effects: one JSON object per line in journal.jsonl,
// {"t":<ms since epoch>,"kind":...,<fields>}. Tests read it to see what the agent did.
#include <filesystem>
#include <mutex>
#include <string_view>

#include "base/json.h"

namespace tavelo::agente::sim {

class Journal {
 public:
  explicit Journal(std::filesystem::path file) : file_(std::move(file)) {}
  // `fields` is an object whose members follow "t" and "kind" in the line.
  void append(std::string_view kind, const json::OrderedJson& fields = json::OrderedJson::object());

 private:
  std::filesystem::path file_;
  std::mutex mu_;  // keeps lines whole when several threads write
};

}  // namespace tavelo::agente::sim
