// The stand-in registry: registry.json under the state directory (layout in registry_tree.h),
// read on every call so tests may edit it between steps. Changes are journaled ("registry").
#include <mutex>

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

class Registry final : public IRegistry {
 public:
  explicit Registry(State state) : state_(std::move(state)) {}

  RegResult getString(Hive hive, const std::string& key, const std::string& name, std::string& out) override {
    return read(hive, key, name, [&](const Json& value) {
      if (value.value("type", "") != "sz" || !value.contains("value") || !value["value"].is_string())
        return failure(name + ": nao e um texto");
      out = value["value"].get<std::string>();
      return success();
    });
  }

  RegResult getDword(Hive hive, const std::string& key, const std::string& name, std::uint32_t& out) override {
    return read(hive, key, name, [&](const Json& value) {
      if (value.value("type", "") != "dword" || !value.contains("value") || !value["value"].is_number_unsigned() ||
          value["value"].get<std::uint64_t>() > 0xFFFFFFFFu)
        return failure(name + ": nao e um dword");
      out = value["value"].get<std::uint32_t>();
      return success();
    });
  }

  RegResult setString(Hive hive, const std::string& key, const std::string& name, const std::string& value) override {
    return set(hive, key, name, {{"type", "sz"}, {"value", value}});
  }

  RegResult setDword(Hive hive, const std::string& key, const std::string& name, std::uint32_t value) override {
    return set(hive, key, name, {{"type", "dword"}, {"value", value}});
  }

  RegResult deleteValue(Hive hive, const std::string& key, const std::string& name) override {
    return change("deleteValue", hive, key, &name, [&](Json& root) {
      Json* node = regtree::findKey(root, hive, key);
      if (!node) return notFound(key);
      return regtree::eraseValue(*node, name) ? success() : notFound(name);
    });
  }

  RegResult subkeys(Hive hive, const std::string& key, std::vector<std::string>& out) override {
    std::lock_guard lock(mu_);
    Json root;
    if (auto r = load(root); !r.ok) return r;
    Json* node = regtree::findKey(root, hive, key);
    if (!node) return notFound(key);
    out = regtree::subkeyNames(*node);
    return success();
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

  template <class Fn>
  RegResult read(Hive hive, const std::string& key, const std::string& name, Fn&& fn) {
    std::lock_guard lock(mu_);
    Json root;
    if (auto r = load(root); !r.ok) return r;
    Json* node = regtree::findKey(root, hive, key);
    if (!node) return notFound(key);
    Json* value = regtree::findValue(*node, name);
    if (!value || !value->is_object()) return notFound(name);
    return fn(*value);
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
