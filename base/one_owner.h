#pragma once
// Registration tables where each key has exactly one owner. A second owner is a fault of the
// program itself, so registration refuses it loudly and the process does not start, in every
// build (an assertion would vanish from the release build and let the later owner win silently).
#include <stdexcept>
#include <string>
#include <utility>

namespace tavelo {

class DuplicateOwner : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Adds `value` under `key`; throws DuplicateOwner with `what` (the key, named for the log) when
// the key has an owner already.
template <class Map, class Key, class Value>
void addOwned(Map& table, const Key& key, Value&& value, const std::string& what) {
  if (!table.emplace(key, std::forward<Value>(value)).second) throw DuplicateOwner(what + " registrado duas vezes");
}

}  // namespace tavelo
