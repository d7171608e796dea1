#include "agente/features/block/block_service.h"

#include <memory>

#include "agente/features/block/block.h"
#include "base/log.h"
#include "proto/block.h"
#include "proto/session_report.h"

namespace tavelo::agente::features::block {

namespace {

SteadyTime now() { return std::chrono::steady_clock::now(); }

}  // namespace

std::shared_ptr<BlockRecord> registerBlockRecord(ServiceContext& context) {
  auto record = std::make_shared<BlockRecord>();
  CommandTable& commands = context.commands;
  Service& service = context.service;
  for (const char* c : {"block", "unblock"})
    commands.onPassing(c, [record](const proto::Msg& m) {
      if (auto block = proto::readBlockCommand(m)) record->set(*block, now());
    });
  commands.onHelperReport(std::string(proto::kSessionReportType), [record](const proto::Msg& m) {
    if (auto blocked = proto::readBlockedFlag(m)) record->set(*blocked, now());
  });
  // A helper that (re)starts during a block shows it at once.
  commands.onHelperConnected([record](ipc::Conn& helper) {
    if (record->blocked())
      (void)helper.write(ipc::Kind::json, proto::encode(proto::toBlockCommand(true)), kHelperWriteLimit);
  });
  commands.onSessionReport([record](proto::Msg& report) { proto::setBlockedFlag(report, record->blocked()); });
  commands.onTick([record, &service](SteadyTime at) {
    if (!record->releaseIfOutlived(service.consoleAwaySince(), at)) return;
    logging::logf("sem professor ha mais de 5m0s: desbloqueando");
    service.toHelper(proto::toBlockCommand(false));
  });
  return record;
}

void registerService(ServiceContext& context) { (void)registerBlockRecord(context); }

}  // namespace tavelo::agente::features::block
