#pragma once
// Where the service's capabilities plug in. The service reads every console message and every
// message of the session helper, and asks this table what to do with it; a capability registers
// its hooks once, before any connection starts, and the table is only read afterwards.
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ipc/conn.h"
#include "proto/binary.h"
#include "proto/msg.h"

namespace tavelo::agente {

class CommandTable {
 public:
  using Handler = std::function<void(const proto::Msg&)>;
  using HelperConnected = std::function<void(ipc::Conn& helper)>;
  using ReportFiller = std::function<void(proto::Msg& sessionReport)>;
  using Tick = std::function<void(std::chrono::steady_clock::time_point now)>;
  using LocalRequest = std::function<void(ipc::Conn& client)>;
  using BinaryHandler = std::function<void(std::string_view data)>;

  // A console command ("cmd" by its `c`) the service carries out itself; it never reaches the
  // helper. One capability owns a command: a second owner throws DuplicateOwner (base/one_owner.h).
  void onCommand(const std::string& c, Handler handler);
  // A binary message of the console (by its kind) the service consumes; `data` is what follows the
  // kind byte. It never reaches the helper, and runs on the console reader (slow work goes to a
  // task of its own). One owner per kind, as for onCommand.
  void onBinary(proto::BinKind kind, BinaryHandler handler);
  // Sees a console command on its way to the helper, which still gets it byte for byte.
  void onPassing(const std::string& c, Handler handler);
  // A command of the session helper ("cmd" by its `c`) the service consumes; it never reaches
  // the console. One owner, as for onCommand.
  void onHelperCommand(const std::string& c, Handler handler);
  // Sees a helper message (by its `t`) on its way to the console.
  void onHelperReport(const std::string& t, Handler handler);
  // Called for a newly authenticated helper, after the service told it the console's state; the
  // hook may write to it (with the helper's write limit) to bring it up to date.
  void onHelperConnected(HelperConnected hook);
  // Adds its flags to the session report ("state", proto/session_report.h) the console gets
  // when a user's helper says hello.
  void onSessionReport(ReportFiller filler);
  // Called every 2 s by the service's guard.
  void onTick(Tick tick);
  // Called on the connection's thread once hello reached the console (must not block).
  void onConsoleConnected(std::function<void()> hook);
  // Sees every session helper's hello, after the service recorded it (must not block).
  void onHelperHello(Handler hook);
  // Serves a desktop program's one-off request on the local channel, told by the kind of its
  // first frame; the service closes the connection afterwards. One owner per kind.
  void onLocalRequest(ipc::Kind kind, LocalRequest serve);

  // ---- used by the service ----
  // Whether a console command was consumed; observers of a passing command have run otherwise.
  bool consumeFromConsole(const proto::Msg& msg) const;
  // Whether a console binary message (kind byte first) was consumed.
  bool consumeBinary(std::string_view message) const;
  // Whether a helper message was consumed; observers of a passing report have run otherwise.
  bool consumeFromHelper(const proto::Msg& msg) const;
  void helperConnected(ipc::Conn& helper) const;
  void fillSessionReport(proto::Msg& sessionReport) const;
  void tick(std::chrono::steady_clock::time_point now) const;
  void consoleConnected() const;
  void helperHello(const proto::Msg& hello) const;
  // Whether a capability served a local client whose first frame is of `kind`.
  bool serveLocalRequest(ipc::Kind kind, ipc::Conn& client) const;

 private:
  std::map<std::string, Handler> commands_, helperCommands_;
  std::map<proto::BinKind, BinaryHandler> binary_;
  std::multimap<std::string, Handler> passing_, reports_;
  std::vector<HelperConnected> helperConnected_;
  std::vector<ReportFiller> reportFillers_;
  std::vector<Tick> ticks_;
  std::vector<std::function<void()>> consoleConnected_;
  std::vector<Handler> helperHello_;
  std::map<ipc::Kind, LocalRequest> localRequests_;
};

}  // namespace tavelo::agente
