#include "agente/service/command_table.h"

#include "base/one_owner.h"

namespace tavelo::agente {

namespace {

void runAll(const std::multimap<std::string, CommandTable::Handler>& handlers, const std::string& key,
            const proto::Msg& msg) {
  auto [first, last] = handlers.equal_range(key);
  for (auto it = first; it != last; ++it) it->second(msg);
}

}  // namespace

void CommandTable::onCommand(const std::string& c, Handler handler) {
  addOwned(commands_, c, std::move(handler), "comando do console " + c);
}

void CommandTable::onBinary(proto::BinKind kind, BinaryHandler handler) {
  addOwned(binary_, kind, std::move(handler), "mensagem binaria do tipo " + std::to_string(static_cast<int>(kind)));
}

void CommandTable::onPassing(const std::string& c, Handler handler) { passing_.emplace(c, std::move(handler)); }

void CommandTable::onHelperCommand(const std::string& c, Handler handler) {
  addOwned(helperCommands_, c, std::move(handler), "comando do auxiliar " + c);
}

void CommandTable::onHelperReport(const std::string& t, Handler handler) { reports_.emplace(t, std::move(handler)); }

void CommandTable::onHelperConnected(HelperConnected hook) { helperConnected_.push_back(std::move(hook)); }

void CommandTable::onSessionReport(ReportFiller filler) { reportFillers_.push_back(std::move(filler)); }

void CommandTable::onTick(Tick tick) { ticks_.push_back(std::move(tick)); }

void CommandTable::onConsoleConnected(std::function<void()> hook) { consoleConnected_.push_back(std::move(hook)); }

void CommandTable::onHelperHello(Handler hook) { helperHello_.push_back(std::move(hook)); }

void CommandTable::consoleConnected() const {
  for (const auto& hook : consoleConnected_) hook();
}

void CommandTable::helperHello(const proto::Msg& hello) const {
  for (const auto& hook : helperHello_) hook(hello);
}

void CommandTable::onLocalRequest(ipc::Kind kind, LocalRequest serve) {
  addOwned(localRequests_, kind, std::move(serve),
           "pedido local do tipo " + std::to_string(static_cast<int>(kind)));
}

bool CommandTable::consumeFromConsole(const proto::Msg& msg) const {
  if (msg.T != "cmd") return false;
  if (auto it = commands_.find(msg.C); it != commands_.end()) {
    it->second(msg);
    return true;
  }
  runAll(passing_, msg.C, msg);
  return false;
}

bool CommandTable::consumeBinary(std::string_view message) const {
  if (message.size() < proto::kMinBinaryMessage) return false;
  auto it = binary_.find(static_cast<proto::BinKind>(message[0]));
  if (it == binary_.end()) return false;
  it->second(message.substr(1));
  return true;
}

bool CommandTable::consumeFromHelper(const proto::Msg& msg) const {
  if (msg.T == "cmd") {
    if (auto it = helperCommands_.find(msg.C); it != helperCommands_.end()) {
      it->second(msg);
      return true;
    }
  }
  runAll(reports_, msg.T, msg);
  return false;
}

void CommandTable::helperConnected(ipc::Conn& helper) const {
  for (const auto& hook : helperConnected_) hook(helper);
}

void CommandTable::fillSessionReport(proto::Msg& sessionReport) const {
  for (const auto& filler : reportFillers_) filler(sessionReport);
}

void CommandTable::tick(std::chrono::steady_clock::time_point now) const {
  for (const auto& tick : ticks_) tick(now);
}

bool CommandTable::serveLocalRequest(ipc::Kind kind, ipc::Conn& client) const {
  auto it = localRequests_.find(kind);
  if (it == localRequests_.end()) return false;
  it->second(client);
  return true;
}

}  // namespace tavelo::agente
