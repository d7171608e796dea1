// The console's own files may be damaged or hand-edited: whatever one holds, its store loads
// without crashing, keeps no more than the file held, and what it loads saves and reloads the
// same. The stores that read through a file are driven through one in a private directory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/files.h"
#include "base/json.h"
#include "base/utf8.h"
#include "check.h"
#include "professor/features/activities/roll_call_file.h"
#include "professor/features/inventory/inventory_file.h"
#include "professor/features/network/region.h"
#include "professor/features/notebooks/display_names.h"
#include "professor/features/release_password/password_store.h"
#include "professor/features/sites/sites_store.h"
#include "professor/link/machines_file.h"

namespace {

namespace fs = std::filesystem;
using namespace tavelo;
using namespace tavelo::professor;

// In memory when the machine has it: every save syncs its file, which on a disk would
// slow the run tenfold. One for each input, removed after it (the fuzzer may end the process
// without running destructors of statics).
struct ScratchDir {
  ScratchDir() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "fuzz_json_stores.XXXXXX").string();
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    path = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

fs::path fileWith(const fs::path& dir, const char* name, std::string_view text) {
  const fs::path file = dir / name;
  FUZZ_CHECK(!writeFileAtomic(file, text, kModePublic));
  return file;
}

std::size_t totalSize(const std::vector<std::string>& items) {
  std::size_t n = 0;
  for (const auto& item : items) n += item.size();
  return n;
}

// What a record keeps of the file, in a form to compare.
std::vector<std::string> machineFields(const AgentPtr& agent) {
  return agent->with([&](AgentState& s) {
    std::vector<std::string> fields{agent->id(), s.info.ID, s.info.Host, s.info.User, s.info.Via, s.ip,
                                    std::to_string(s.lastSeen.time_since_epoch().count())};
    fields.insert(fields.end(), s.info.Macs.begin(), s.info.Macs.end());
    return fields;
  });
}

void checkMachines(std::string_view text) {
  const std::vector<AgentPtr> agents = parseMachines(text);
  std::size_t held = 0;
  for (const AgentPtr& agent : agents) {
    FUZZ_CHECK(!agent->id().empty());
    const auto fields = machineFields(agent);
    held += totalSize(fields) - fields[6].size() - fields[1].size();  // the id stands in the file once
  }
  FUZZ_CHECK(held <= text.size());
  const std::vector<AgentPtr> again = parseMachines(formatMachines(agents));
  FUZZ_CHECK(again.size() == agents.size());
  for (std::size_t i = 0; i < agents.size(); ++i) FUZZ_CHECK(machineFields(again[i]) == machineFields(agents[i]));
}

void checkSites(std::string_view text) {
  const auto cfg = parseSitesConfig(text);
  if (!cfg) return;
  std::size_t held = totalSize(cfg->list) + totalSize(cfg->exempt);
  if (cfg->exam) held += totalSize(cfg->exam->allowed) + totalSize(cfg->exam->ids);
  FUZZ_CHECK(held <= text.size());
  FUZZ_CHECK(std::is_sorted(cfg->exempt.begin(), cfg->exempt.end()));
  FUZZ_CHECK(std::adjacent_find(cfg->exempt.begin(), cfg->exempt.end()) == cfg->exempt.end());
  const auto again = parseSitesConfig(formatSitesConfig(*cfg));
  FUZZ_CHECK(again && again->list == cfg->list && again->exempt == cfg->exempt);
  FUZZ_CHECK(again->exam.has_value() == cfg->exam.has_value());
  if (cfg->exam)
    FUZZ_CHECK(again->exam->end == cfg->exam->end && again->exam->allowed == cfg->exam->allowed &&
               again->exam->ids == cfg->exam->ids);
}

void checkPassword(std::string_view text) {
  const auto hash = parsePasswordFile(text);
  if (!hash) return;
  FUZZ_CHECK(!hash->salt.empty() && !hash->hash.empty() && hash->iter >= 10000);
  FUZZ_CHECK(hash->salt.size() + hash->hash.size() <= text.size());
  // The store's own form of the file.
  const json::OrderedJson doc = {{"salt", hash->salt}, {"hash", hash->hash}, {"iter", hash->iter}};
  const auto again = parsePasswordFile(json::dumpCompact(doc));
  FUZZ_CHECK(again && again->salt == hash->salt && again->hash == hash->hash && again->iter == hash->iter);
}

void checkDisplayNames(const fs::path& dir, std::string_view text) {
  const fs::path file = fileWith(dir, "nomes.json", text);
  DisplayNames names(file);
  names.load();
  // Every name the file gives as a string is the one the store answers; a notebook the file
  // does not name gets its fallback.
  static const std::string kFallback = "\x01 fallback";
  const auto doc = json::parse(text);
  std::size_t named = 0;
  if (doc && doc->is_object()) {
    for (auto it = doc->begin(); it != doc->end(); ++it) {
      if (!it->is_string()) continue;
      const std::string& name = it->get_ref<const std::string&>();
      FUZZ_CHECK(names.displayName(it.key(), kFallback) == (name.empty() ? kFallback : name));
      ++named;
    }
  }
  FUZZ_CHECK(names.displayName("\x02 never named", kFallback) == kFallback);
  names.save();
  const auto saved = readFile(file);
  FUZZ_CHECK(saved);
  DisplayNames reloaded(file);
  reloaded.load();
  reloaded.save();
  FUZZ_CHECK(readFile(file) == saved);
  const auto savedDoc = json::parse(*saved);
  FUZZ_CHECK(savedDoc && savedDoc->is_object() && savedDoc->size() == named);
}

void checkRegion(const fs::path& dir, std::string_view text) {
  RegionStore store(fileWith(dir, "regiao.json", text));
  store.load();
  const Region region = store.current();
  const std::size_t countryLength = countCodePoints(region.country);
  FUZZ_CHECK(countryLength >= 1 && countryLength <= 3);
  FUZZ_CHECK(validTimeZone(region.timeZone));
  FUZZ_CHECK(region.language == "pt" || region.language == "es" || region.language == "en");
  RegionStore reloaded(fileWith(dir, "regiao.json", json::dumpCompact(regionJson(region))));
  reloaded.load();
  FUZZ_CHECK(reloaded.current() == region);
}

// Each document is read back as the bytes it stands as in the file, and writes out the same way.
void checkInventories(std::string_view text) {
  const auto entries = parseInventories(text);
  std::size_t bytes = 0;
  for (const auto& [id, e] : entries) {
    FUZZ_CHECK(e.document && json::parse(*e.document));
    bytes += e.document->size();
  }
  FUZZ_CHECK(bytes <= text.size());
  const std::string written = formatInventories(entries);
  FUZZ_CHECK(json::parse(written) || entries.empty());
  const auto again = parseInventories(written);
  FUZZ_CHECK(again.size() == entries.size());
  for (const auto& [id, e] : entries) FUZZ_CHECK(again.count(id) && *again.at(id).document == *e.document && again.at(id).at == e.at);
}

// Every kept answer has a name within the limits, and the stored form reads back the same.
void checkRollCall(std::string_view text) {
  const std::time_t today = 1700000000;
  const auto entries = parseRollCall(text, today);
  for (const auto& [id, e] : entries)
    FUZZ_CHECK(!e.name.empty() && countCodePoints(e.name) <= kRollCallNameMax && countCodePoints(e.group) <= kRollCallGroupMax);
  const auto again = parseRollCall(formatRollCall(entries), today);
  FUZZ_CHECK(again.size() == entries.size());
  for (const auto& [id, e] : entries) FUZZ_CHECK(again.at(id).name == e.name && again.at(id).group == e.group && again.at(id).at == e.at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkMachines(text);
  checkSites(text);
  checkPassword(text);
  checkInventories(text);
  checkRollCall(text);
  const ScratchDir dir;
  checkDisplayNames(dir.path, text);
  checkRegion(dir.path, text);
  return 0;
}
