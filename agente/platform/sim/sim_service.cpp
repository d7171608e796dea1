// Service control and user sessions do not exist here: the agent runs in test mode and starts
// its session helper as a child, unless host.json {"asService": true} has it play the installed
// service's start (it then runs until killed; no helper can start). session.json {"session": <id>}
// sets the active console session (-1 for none) and "sid" the SID of its user's token (default:
// the user of host.json). What a service would tell the system log goes to standard error and
// the journal.
#include "agente/platform/child.h"
#include "agente/platform/service_host.h"
#include "agente/platform/sessions.h"
#include "agente/platform/sim/secret_mask.h"
#include "agente/platform/sim/sim_parts.h"
#include "base/files.h"
#include "base/files_os.h"
#include "base/json.h"

namespace tavelo::agente::sim {

namespace {

class ServiceHost final : public IServiceHost {
 public:
  explicit ServiceHost(State state) : state_(std::move(state)) {}

  bool startedAsService() override {
    bool asService = false;
    if (auto host = state_->read("host.json")) json::readBool(*host, "asService", asService);
    return asService;
  }
  std::string runAsService(const std::string&, std::function<void(std::stop_token)> body) override {
    if (!startedAsService()) return "servicos nao existem no substituto";
    std::stop_source never;
    body(never.get_token());
    return "";
  }
  // No access lists here: the folders get the usual directory mode. A link where a folder should
  // be is refused, as on Windows, since the rules would reach its target.
  std::string secureDataFolders(const std::filesystem::path& dataDir, const std::filesystem::path& logsDir) override {
    for (const auto& dir : {dataDir, logsDir}) {
      std::error_code ec;
      if (std::filesystem::is_symlink(std::filesystem::symlink_status(dir, ec))) return "nao e uma pasta comum: " + dir.string();
      if ((ec = ensureDir(dir))) return dir.string() + ": " + ec.message();
    }
    return "";
  }
  void reportToSystem(const std::string& text) override {
    writeStandardError(text + "\n");
    state_->journal().append("systemLog", {{"text", text}});
  }

 private:
  State state_;
};

class Sessions final : public ISessions {
 public:
  explicit Sessions(State state) : state_(std::move(state)) {}

  std::uint32_t activeConsoleSession() override {
    std::int64_t session = 1;
    if (auto file = state_->read("session.json")) json::readInt(*file, "session", session);
    if (session < 0 || session >= kNoSession) return kNoSession;
    return static_cast<std::uint32_t>(session);
  }

  Result<std::unique_ptr<IChild>> startAsSessionUser(std::uint32_t session, const std::string& commandLine) override {
    state_->journal().append("startAsSessionUser", {{"session", session}, {"commandLine", maskSecretInCommandLine(commandLine)}});
    return Failure{"sessoes de usuario nao existem no substituto"};
  }

  std::string logoffSession(std::uint32_t session) override {
    state_->journal().append("logoff", {{"session", session}});
    return "";
  }

  // The stand-in has one session, where its helper runs.
  std::uint32_t ownSession() override { return activeConsoleSession(); }

  // session.json {"sid", "user", "admin"}, each else the stand-in account's (host.json).
  std::string sessionUserSid(std::uint32_t session) override {
    if (session == kNoSession) return "";
    std::string sid = state_->text("session.json", "sid");
    return sid.empty() ? userSid(*state_) : sid;
  }

  SessionUser sessionUser(std::uint32_t session) override {
    if (session == kNoSession) return {};
    state_->journal().append("sessionUser", {{"session", session}});  // tests count the lookups
    SessionUser user{sessionUserSid(session), state_->text("session.json", "user")};
    if (user.name.empty()) user.name = accountName(*state_);
    user.admin = accountIsAdmin(*state_);
    if (auto file = state_->read("session.json")) json::readBool(*file, "admin", user.admin);
    return user;
  }

 private:
  State state_;
};

}  // namespace

std::unique_ptr<IServiceHost> makeServiceHost(State state) { return std::make_unique<ServiceHost>(std::move(state)); }
std::unique_ptr<ISessions> makeSessions(State state) { return std::make_unique<Sessions>(std::move(state)); }

}  // namespace tavelo::agente::sim
