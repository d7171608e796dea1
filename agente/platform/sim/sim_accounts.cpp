// Accounts from host.json: {"account": "DOMAIN\\name", "sid", "admin", "administratorsGroup"}.
// The defaults describe an ordinary student account on this machine.
#include <pwd.h>
#include <unistd.h>

#include "agente/platform/accounts.h"
#include "agente/platform/sim/sim_parts.h"

namespace tavelo::agente::sim {

namespace {

std::string loginName() {
  if (const passwd* pw = ::getpwuid(::geteuid())) return pw->pw_name;
  return "aluno";
}

}  // namespace

std::string userSid(const StateDir& state) {
  std::string sid = state.text("host.json", "sid");
  return sid.empty() ? "S-1-5-21-1000-1000-1000-" + std::to_string(1000 + ::geteuid()) : sid;
}

namespace {

std::string account(const StateDir& state) {
  std::string account = state.text("host.json", "account");
  return account.empty() ? computerName(state) + "\\" + loginName() : account;
}

}  // namespace

std::string accountName(const StateDir& state) {
  std::string full = account(state);
  return full.substr(full.rfind('\\') + 1);
}

bool accountIsAdmin(const StateDir& state) {
  bool admin = false;
  if (auto host = state.read("host.json")) json::readBool(*host, "admin", admin);
  return admin;
}

namespace {

class Accounts final : public IAccounts {
 public:
  explicit Accounts(State state) : state_(std::move(state)) {}

  std::string currentAccount() override { return account(*state_); }

  std::string currentUserSid() override { return userSid(*state_); }

  bool isAdminAccount() override { return accountIsAdmin(*state_); }

  std::string administratorsGroupName() override {
    std::string name = text("administratorsGroup");
    return name.empty() ? "Administradores" : name;
  }

 private:
  std::string text(std::string_view key) { return state_->text("host.json", key); }

  State state_;
};

}  // namespace

std::unique_ptr<IAccounts> makeAccounts(State state) { return std::make_unique<Accounts>(std::move(state)); }

}  // namespace tavelo::agente::sim
