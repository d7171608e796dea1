// Service control and user sessions do not exist here: the agent runs in test mode and starts
// its session helper as a child. session.json {"session": <id>} sets the active console session
// (-1 for none) and "sid" the SID of its user's token (default: the user of host.json).
#include "agente/platform/sim/secret_mask.h"
#include "agente/platform/sim/sim_parts.h"
#include "base/files.h"

namespace tavelo::agente::sim {

namespace {

class ServiceHost final : public IServiceHost {
 public:
  bool startedAsService() override { return false; }
  std::string runAsService(const std::string&, std::function<void(std::stop_token)>) override {
    return "servicos nao existem no substituto";
  }
  // No access lists here: the folders get the usual directory mode.
  std::string secureDataFolders(const std::filesystem::path& dataDir, const std::filesystem::path& logsDir) override {
    for (const auto& dir : {dataDir, logsDir})
      if (auto ec = ensureDir(dir)) return dir.string() + ": " + ec.message();
    return "";
  }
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

  std::unique_ptr<IChild> startAsSessionUser(std::uint32_t session, const std::string& commandLine,
                                             std::string& error) override {
    state_->journal().append("startAsSessionUser", {{"session", session}, {"commandLine", maskSecretInCommandLine(commandLine)}});
    error = "sessoes de usuario nao existem no substituto";
    return nullptr;
  }

  std::string logoffSession(std::uint32_t session) override {
    state_->journal().append("logoff", {{"session", session}});
    return "";
  }

  // session.json {"sid": "..."}, else the stand-in account's: the SID of the session's user.
  // The stand-in has one session, where its helper runs.
  std::uint32_t ownSession() override { return activeConsoleSession(); }

  std::string sessionUserSid(std::uint32_t session) override {
    if (session == kNoSession) return "";
    std::string sid = state_->text("session.json", "sid");
    return sid.empty() ? userSid(*state_) : sid;
  }

 private:
  State state_;
};

}  // namespace

std::unique_ptr<IServiceHost> makeServiceHost() { return std::make_unique<ServiceHost>(); }
std::unique_ptr<ISessions> makeSessions(State state) { return std::make_unique<Sessions>(std::move(state)); }

}  // namespace tavelo::agente::sim
