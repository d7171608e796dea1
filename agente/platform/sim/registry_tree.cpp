#include "agente/platform/sim/registry_tree.h"

#include <algorithm>

#include "agente/platform/registry.h"
#include "agente/platform/registry_path.h"
#include "base/strings.h"

namespace tavelo::agente::sim::regtree {

namespace {

Json& objectMember(Json& node, const char* name) {
  Json& member = node[name];
  if (!member.is_object()) member = Json::object();
  return member;
}

// Erases the member of `object` matching `name` without regard to case.
bool eraseMember(Json& object, std::string_view name) {
  if (!object.is_object()) return false;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (iequals(it.key(), name)) {
      object.erase(it);
      return true;
    }
  return false;
}

// Names of a key node's members of one kind, sorted without regard to case like Windows lists them.
std::vector<std::string> memberNames(const Json& keyNode, const char* kind) {
  std::vector<std::string> names;
  const Json* members = json::member(keyNode, kind);
  if (members && members->is_object())
    for (auto it = members->begin(); it != members->end(); ++it) names.push_back(it.key());
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return toLower(a) < toLower(b); });
  return names;
}

}  // namespace

const char* hiveName(Hive hive) {
  switch (hive) {
    case Hive::localMachine: return "HKLM";
    case Hive::currentUser: return "HKCU";
    case Hive::users: return "HKU";
  }
  return "?";
}

Json* findMember(Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (iequals(it.key(), name)) return &it.value();
  return nullptr;
}

Json* findKey(Json& root, Hive hive, std::string_view key) {
  Json* node = findMember(root, hiveName(hive));
  for (const auto& part : keyParts(key)) {
    if (!node) return nullptr;
    Json* keys = findMember(*node, "keys");
    node = keys ? findMember(*keys, part) : nullptr;
  }
  return node && node->is_object() ? node : nullptr;
}

Json& createKey(Json& root, Hive hive, std::string_view key) {
  if (!root.is_object()) root = Json::object();
  Json* node = findMember(root, hiveName(hive));
  if (!node || !node->is_object()) node = &(root[hiveName(hive)] = Json::object());
  for (const auto& part : keyParts(key)) {
    Json& keys = objectMember(*node, "keys");
    Json* child = findMember(keys, part);
    if (!child || !child->is_object()) child = &(keys[part] = Json::object());
    node = child;
  }
  return *node;
}

Json* findValue(Json& keyNode, std::string_view name) {
  Json* values = findMember(keyNode, "values");
  return values ? findMember(*values, name) : nullptr;
}

void setValue(Json& keyNode, std::string_view name, Json valueNode) {
  Json& values = objectMember(keyNode, "values");
  if (Json* existing = findMember(values, name)) {
    *existing = std::move(valueNode);  // keeps the name's first spelling, as Windows does
    return;
  }
  values[std::string(name)] = std::move(valueNode);
}

bool eraseValue(Json& keyNode, std::string_view name) {
  Json* values = findMember(keyNode, "values");
  return values && eraseMember(*values, name);
}

bool eraseKey(Json& root, Hive hive, std::string_view key) {
  auto parts = keyParts(key);
  if (parts.empty()) return false;
  const std::string last = parts.back();
  parts.pop_back();
  std::string parentPath;
  for (const auto& part : parts) parentPath += part + "\\";
  Json* parent = findKey(root, hive, parentPath);
  Json* keys = parent ? findMember(*parent, "keys") : nullptr;
  return keys && eraseMember(*keys, last);
}

std::vector<std::string> subkeyNames(const Json& keyNode) { return memberNames(keyNode, "keys"); }

std::vector<std::string> valueNames(const Json& keyNode) { return memberNames(keyNode, "values"); }

}  // namespace tavelo::agente::sim::regtree
