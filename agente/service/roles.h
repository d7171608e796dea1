#pragma once
// The program's roles, in one table: the session helper, the help request, the lock undo, the
// installed service and the test mode. A role is chosen by its command-line switch or, for those
// without one, by its condition; the first role in the table that is chosen runs, so switches go
// before the service and the test mode, which takes whatever is left. Kernels and capabilities
// add their roles before the command line is read.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "agente/platform/platform.h"
#include "agente/service/options.h"

namespace tavelo::agente {

struct Role {
  using Run = std::function<int(Platform&, const AgentOptions&)>;
  std::string name;   // the switch without its dash ("ajuda"), or what the role is for the log
  std::string help;   // the switch's line in the usage; empty for a role without a switch
  std::function<bool(Platform&)> chosen;  // for a role without a switch; unset: always
  Run run;            // gives the program's exit status
};

class RoleTable {
 public:
  // One owner per name: a second throws DuplicateOwner.
  void add(Role role);
  // The switches of the roles that have one, in table order, for the command line.
  std::vector<RoleSwitch> switches() const;
  // Runs the first role that is chosen and gives its exit status; 2 when none is.
  int runChosen(Platform& platform, const AgentOptions& options) const;

 private:
  std::vector<Role> roles_;
  std::map<std::string, std::size_t> names_;
};

// The agent's log in its data folder ("agente.log"), cut when it grows past a megabyte.
void openAgentLog(IHost& host);
// A log of the user's own ("sessao.log" say): in the user's logs folder, or the temporary folder.
void openUserLog(IHost& host, const char* name);

}  // namespace tavelo::agente
