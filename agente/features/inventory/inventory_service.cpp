#include <atomic>
#include <memory>

#include "agente/features/inventory/inventory.h"
#include "agente/features/inventory/inventory_collect.h"
#include "base/log.h"
#include "proto/activities.h"

namespace tavelo::agente::features::inventory {

// One collection at a time: a request while one runs is dropped at once.
void registerService(ServiceContext& context) {
  Service& service = context.service;
  auto running = std::make_shared<std::atomic<bool>>(false);
  context.commands.onCommand(std::string(proto::kInventoryCommand), [&service, running](const proto::Msg&) {
    if (running->exchange(true)) return;
    service.startTask([&service, running](std::stop_token) {
      auto document = collectInventory(service.platform());
      running->store(false);
      if (!document) {
        const std::string& error = document.error();
        return (void)logging::logf("inventario: falhou: %s", error.empty() ? "<nil>" : error.c_str());
      }
      logging::logf("inventario enviado (%zu bytes)", document->size());
      service.sendJSON(proto::toInventoryReport(std::move(*document)));
    });
  });
}

}  // namespace tavelo::agente::features::inventory
