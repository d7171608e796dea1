// host.json: {"computerName", "knownFolders": {"downloads", "desktop", "startup",
// "roamingAppData", "temp", "userProfiles"}, "localChannel"}; every member optional. The stand-in's hosts file
// is "hosts" in the state directory; each rewrite is journaled ("hosts").
#include <unistd.h>

#include <cstdlib>

#include "agente/platform/host.h"
#include "agente/platform/sim/sim_parts.h"
#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::agente::sim {

namespace {

constexpr const char* kDefaultChannel = "127.0.0.1:18765";

const char* folderKey(KnownFolder folder) {
  switch (folder) {
    case KnownFolder::downloads: return "downloads";
    case KnownFolder::desktop: return "desktop";
    case KnownFolder::startup: return "startup";
    case KnownFolder::roamingAppData: return "roamingAppData";
    case KnownFolder::temp: return "temp";
    case KnownFolder::userProfiles: return "userProfiles";
  }
  return "";
}

// The helper channel must never leave the machine, whatever the file says.
bool isLoopbackAddress(std::string_view address) {
  auto colon = address.rfind(':');
  if (colon == std::string_view::npos) return false;
  auto port = parseInt(address.substr(colon + 1));
  auto octets = split(address.substr(0, colon), '.');
  if (!port || *port < 1 || *port > 65535 || octets.size() != 4 || octets[0] != "127") return false;
  for (const auto& octet : octets) {
    auto v = parseInt(octet);
    if (!v || *v < 0 || *v > 255 || octet.size() > 3) return false;
  }
  return true;
}

class Host final : public IHost {
 public:
  explicit Host(State state) : state_(std::move(state)) {}

  std::string computerName() override { return sim::computerName(*state_); }
  std::filesystem::path executablePath() override { return tavelo::executablePath(); }

  std::string env(const std::string& name) override {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
  }

  std::optional<std::filesystem::path> knownFolder(KnownFolder folder) override {
    std::filesystem::path path;
    if (auto host = state_->read("host.json"))
      if (auto folders = json::member(*host, "knownFolders")) {
        std::string configured;
        if (json::readString(*folders, folderKey(folder), configured) && !configured.empty())
          path = configured;
      }
    if (path.empty()) path = defaultFolder(folder);
    // Windows' folders always exist; so do the stand-in's.
    if (ensureDir(path)) return std::nullopt;
    return path;
  }

  void setDpiAware() override {}

  std::string localChannelAddress() override {
    std::string address = state_->text("host.json", "localChannel");
    if (address.empty()) return kDefaultChannel;
    if (isLoopbackAddress(address)) return address;
    logging::logf("substituto: canal local %s recusado (so 127.0.0.0/8)", escapeForLog(address).c_str());
    return kDefaultChannel;
  }

  Result<std::string> readHostsFile() override {
    const auto path = state_->path() / "hosts";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::string();
    auto content = readFile(path);
    if (!content) return Failure{"nao foi possivel ler " + path.string()};
    return std::move(*content);
  }

  std::string writeHostsFile(std::string_view text) override {
    const auto path = state_->path() / "hosts";
    if (auto ec = writeFileAtomic(path, text, kModePublic)) return ec.message();
    state_->journal().append("hosts", {{"bytes", text.size()}});
    return "";
  }

  // Journaled with the path inside the stand-in ("Users/ana/Downloads/x" for a profile's file),
  // so a test or the classroom's teacher sees what the agent deleted.
  std::string deleteFile(const std::filesystem::path& file) override {
    std::error_code ec;
    const bool removed = std::filesystem::remove(file, ec);
    const std::string error = removed ? "" : ec ? ec.message() : "nao encontrado";
    state_->journal().append("apagado", {{"path", standinPath(file)}, {"ok", removed}});
    return error;
  }

 private:
  std::filesystem::path defaultFolder(KnownFolder folder) const {
    if (folder == KnownFolder::temp) return std::filesystem::temp_directory_path();
    if (folder == KnownFolder::userProfiles) return state_->path() / "Users";  // each sub-folder a profile
    return state_->path() / "pastas" / folderKey(folder);
  }

  std::string standinPath(const std::filesystem::path& file) const {
    const std::filesystem::path inside = file.lexically_relative(state_->path());
    const bool within = !inside.empty() && *inside.begin() != "..";
    return (within ? inside : file).generic_string();
  }

  State state_;
};

}  // namespace

std::string computerName(const StateDir& state) {
  std::string name = state.text("host.json", "computerName");
  if (!name.empty()) return name;
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "";
  return buf;
}

std::unique_ptr<IHost> makeHost(State state) { return std::make_unique<Host>(std::move(state)); }

}  // namespace tavelo::agente::sim
