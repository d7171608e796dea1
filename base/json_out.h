#pragma once
// Compact JSON objects written field by field in a fixed order, every field written present (the
// wire record leaves its empty ones out itself). Text from outside may be malformed UTF-8; it
// comes out with U+FFFD instead of breaking the reply.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace tavelo {

class JsonObjectOut {
 public:
  explicit JsonObjectOut(std::string& out) : out_(out) { out_ += '{'; }
  // Goes on with members of an object whose text before `out`'s end has members already (and
  // that something else closes): no braces, and a comma before the first member.
  struct Continued {};
  static constexpr Continued continued{};
  JsonObjectOut(std::string& out, Continued) : out_(out), first_(false), closes_(false) {}
  ~JsonObjectOut() {
    if (closes_) out_ += '}';
  }
  JsonObjectOut(const JsonObjectOut&) = delete;
  JsonObjectOut& operator=(const JsonObjectOut&) = delete;

  void text(std::string_view key, std::string_view value) {
    this->key(key);
    json::appendQuoted(out_, value);
  }
  void integer(std::string_view key, std::int64_t value) {
    this->key(key);
    char digits[24];
    out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  }
  // A number, or null where there is none (a time never set, say).
  void integer(std::string_view key, std::optional<std::int64_t> value) {
    if (value) return integer(key, *value);
    this->key(key);
    out_ += "null";
  }
  void number(std::string_view key, double value) {
    this->key(key);
    out_ += json::formatNumber(value);
  }
  void flag(std::string_view key, bool value) {
    this->key(key);
    out_ += value ? "true" : "false";
  }
  // A list of texts; `nullWhenEmpty` writes an empty list as null.
  void textList(std::string_view key, const std::vector<std::string>& values, bool nullWhenEmpty) {
    this->key(key);
    if (values.empty() && nullWhenEmpty) {
      out_ += "null";
      return;
    }
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) out_ += ',';
      json::appendQuoted(out_, values[i]);
    }
    out_ += ']';
  }
  // A list of objects, each written by `write(JsonObjectOut&, const Item&)`.
  template <class Items, class Write>
  void objectList(std::string_view key, const Items& items, Write write) {
    this->key(key);
    out_ += '[';
    bool firstItem = true;
    for (const auto& item : items) {
      if (!firstItem) out_ += ',';
      firstItem = false;
      JsonObjectOut object(out_);
      write(object, item);
    }
    out_ += ']';
  }
  // Starts a member whose value the caller writes into the same string. Keys are the console's
  // own plain ASCII names, so they go in without escaping.
  void key(std::string_view name) {
    out_.append(first_ ? "\"" : ",\"");
    first_ = false;
    out_.append(name);
    out_.append("\":");
  }

 private:
  std::string& out_;
  bool first_ = true;
  bool closes_ = true;
};

}  // namespace tavelo
