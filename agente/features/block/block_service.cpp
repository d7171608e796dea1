#include "agente/features/block/block_service.h"

#include <memory>

#include "agente/features/block/block.h"
#include "agente/features/block/messages.h"
#include "base/log.h"

namespace tavelo::agente::features::block {

namespace {

SteadyTime now() { return std::chrono::steady_clock::now(); }

}  // namespace

std::shared_ptr<BlockRecord> registerBlockRecord(ServiceContext& context) {
  auto record = std::make_shared<BlockRecord>();
  CommandTable& commands = context.commands;
  Service& service = context.service;
  commands.onPassing("block", [record](const proto::Msg&) { record->set(true, now()); });
  commands.onPassing("unblock", [record](const proto::Msg&) { record->set(false, now()); });
  commands.onHelperReport("state", [record](const proto::Msg& m) { record->set(reportedBlocked(m), now()); });
  // A helper that (re)starts during a block shows it at once.
  commands.onHelperConnected([record](ipc::Conn& helper) {
    if (record->blocked())
      (void)helper.write(ipc::Kind::json, proto::encode(proto::command("block")), kHelperWriteLimit);
  });
  commands.onStateReport([record](proto::Msg& state) { writeBlocked(state, record->blocked()); });
  commands.onTick([record, &service](SteadyTime at) {
    if (!record->releaseIfOutlived(service.consoleAwaySince(), at)) return;
    logging::logf("sem professor ha mais de 5m0s: desbloqueando");
    service.toHelper(proto::command("unblock"));
  });
  return record;
}

void registerService(ServiceContext& context) { (void)registerBlockRecord(context); }

}  // namespace tavelo::agente::features::block
