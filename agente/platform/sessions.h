#pragma once
// Logon sessions: which one is at the console, who is logged on, starting a program as that user.
#include <cstdint>
#include <memory>
#include <string>

#include "agente/platform/child.h"
#include "base/result.h"

namespace tavelo::agente {

// The user logged on to a session, as the session's token says.
struct SessionUser {
  std::string sid;     // text form; empty when nobody is logged on or the token cannot be read
  std::string name;    // the account's name, without its domain
  bool admin = false;  // the account is an administrator (under UAC too, where the group is deny-only)
};

class ISessions {
 public:
  virtual ~ISessions() = default;
  static constexpr std::uint32_t kNoSession = 0xFFFFFFFFu;
  virtual std::uint32_t activeConsoleSession() = 0;
  // The session this process runs in (kNoSession when it cannot be told).
  virtual std::uint32_t ownSession() = 0;
  // Starts `commandLine` as the user logged on to `session`, on "winsta0\default".
  virtual Result<std::unique_ptr<IChild>> startAsSessionUser(std::uint32_t session, const std::string& commandLine) = 0;
  // Logs the session off without waiting; returns an error text.
  virtual std::string logoffSession(std::uint32_t session) = 0;
  // The user logged on to `session`, read from the session's token: what the service trusts,
  // never what a helper says about itself. sessionUserSid is its cheap part (no account lookup).
  virtual std::string sessionUserSid(std::uint32_t session) = 0;
  virtual SessionUser sessionUser(std::uint32_t session) = 0;
};

}  // namespace tavelo::agente
