// The stand-in registry: registry.json under the state directory (layout in registry_tree.h),
// read on every call so tests may edit it between steps. Changes are journaled ("registry").
#include <mutex>

#include "agente/platform/registry.h"
#include "agente/platform/registry_path.h"
#include "agente/platform/sim/registry_tree.h"
#include "agente/platform/sim/sim_parts.h"

namespace tavelo::agente::sim {

namespace {

using json::Json;

constexpr const char* kFile = "registry.json";

RegResult success() { return {true, false, ""}; }
RegResult notFound(const std::string& what) { return {false, true, what + " nao encontrado"}; }
RegResult failure(const std::string& what) { return {false, false, what}; }

// The value node's payload when the node has the given type (the file may be hand-written).
const Json* payload(const Json& value, const char* type) {
  const Json* t = json::member(value, "type");
  const Json* v = json::member(value, "value");
  return t && t->is_string() && t->get<std::string>() == type ? v : nullptr;
}

class Registry final : public IRegistry {
 public:
  explicit Registry(State state) : state_(std::move(state)) {}

  RegResult getString(Hive hive, const std::string& key, const std::string& name, std::string& out) override {
    return read(hive, key, name, [&](const Json& value) {
      const Json* v = payload(value, "sz");
      if (!v) v = payload(value, "expand_sz");
      if (!v || !v->is_string()) return failure(name + ": nao e um texto");
      out = v->get<std::string>();
      return success();
    });
  }

  RegResult getDword(Hive hive, const std::string& key, const std::string& name, std::uint32_t& out) override {
    return read(hive, key, name, [&](const Json& value) {
      const Json* v = payload(value, "dword");
      if (!v || !v->is_number_unsigned() || v->get<std::uint64_t>() > 0xFFFFFFFFu)
        return failure(name + ": nao e um dword");
      out = v->get<std::uint32_t>();
      return success();
    });
  }

  RegResult setString(Hive hive, const std::string& key, const std::string& name, const std::string& value) override {
    return set(hive, key, name, {{"type", "sz"}, {"value", value}});
  }

  RegResult setDword(Hive hive, const std::string& key, const std::string& name, std::uint32_t value) override {
    return set(hive, key, name, {{"type", "dword"}, {"value", value}});
  }

  RegResult setExpandString(Hive hive, const std::string& key, const std::string& name, const std::string& value) override {
    return set(hive, key, name, {{"type", "expand_sz"}, {"value", value}});
  }

  RegResult deleteValue(Hive hive, const std::string& key, const std::string& name) override {
    return change("deleteValue", hive, key, &name, [&](Json& root) {
      Json* node = regtree::findKey(root, hive, key);
      if (!node) return notFound(key);
      return regtree::eraseValue(*node, name) ? success() : notFound(name);
    });
  }

  RegResult subkeys(Hive hive, const std::string& key, std::vector<std::string>& out) override {
    return withKey(hive, key, [&](Json& node) {
      out = regtree::subkeyNames(node);
      return success();
    });
  }

  RegResult valueNames(Hive hive, const std::string& key, std::vector<std::string>& out) override {
    return withKey(hive, key, [&](Json& node) {
      out = regtree::valueNames(node);
      return success();
    });
  }

  RegResult deleteTree(Hive hive, const std::string& key) override {
    if (keyParts(key).empty()) return failure("a raiz de uma colmeia nao se apaga");
    return change("deleteTree", hive, key, nullptr, [&](Json& root) {
      return regtree::eraseKey(root, hive, key) ? success() : notFound(key);
    });
  }

 private:
  RegResult load(Json& root) {
    bool damaged = false;
    auto value = state_->read(kFile, &damaged);
    if (damaged) return failure(std::string(kFile) + " ilegivel");
    root = value && value->is_object() ? std::move(*value) : Json::object();
    return success();
  }

  // Runs `fn` on the key's node, read fresh from the file.
  template <class Fn>
  RegResult withKey(Hive hive, const std::string& key, Fn&& fn) {
    std::lock_guard lock(mu_);
    Json root;
    if (auto r = load(root); !r.ok) return r;
    Json* node = regtree::findKey(root, hive, key);
    return node ? fn(*node) : notFound(key);
  }

  template <class Fn>
  RegResult read(Hive hive, const std::string& key, const std::string& name, Fn&& fn) {
    return withKey(hive, key, [&](Json& node) {
      Json* value = regtree::findValue(node, name);
      return value && value->is_object() ? fn(*value) : notFound(name);
    });
  }

  RegResult set(Hive hive, const std::string& key, const std::string& name, Json value) {
    Json logged = value;  // {"type", "value"}, copied into the journal line
    return change("set", hive, key, &name, [&](Json& root) {
      regtree::setValue(regtree::createKey(root, hive, key), name, std::move(value));
      return success();
    }, logged);
  }

  // Read, change, write back and journal under the lock: registry.json is small, and the lock
  // only keeps this file's own writers from losing each other's changes.
  template <class Fn>
  RegResult change(const char* op, Hive hive, const std::string& key, const std::string* name, Fn&& fn,
                   const Json& logged = nullptr) {
    std::lock_guard lock(mu_);
    Json root;
    if (auto r = load(root); !r.ok) return r;
    RegResult r = fn(root);
    if (!r.ok) return r;
    if (auto error = state_->write(kFile, root); !error.empty()) return failure(error);
    json::OrderedJson entry{{"op", op}, {"hive", regtree::hiveName(hive)}, {"key", key}};
    if (name) entry["name"] = *name;
    if (logged.is_object())
      for (const auto& [k, v] : logged.items()) entry[k] = v;
    state_->journal().append("registry", entry);
    return r;
  }

  State state_;
  std::mutex mu_;
};

}  // namespace

std::unique_ptr<IRegistry> makeRegistry(State state) { return std::make_unique<Registry>(std::move(state)); }

}  // namespace tavelo::agente::sim
