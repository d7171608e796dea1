#pragma once
// The account this process runs as.
#include <string>

namespace tavelo::agente {

class IAccounts {
 public:
  virtual ~IAccounts() = default;
  // "DOMAIN\name" of the account running this process; empty when unknown.
  virtual std::string currentAccount() = 0;
  virtual std::string currentUserSid() = 0;  // text form, empty when unknown
  // The process token (or its linked elevated token) is in the Administrators group.
  virtual bool isAdminAccount() = 0;
  // The local name of the built-in Administrators group; empty on failure.
  virtual std::string administratorsGroupName() = 0;
};

}  // namespace tavelo::agente
