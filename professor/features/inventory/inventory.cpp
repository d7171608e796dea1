#include "professor/features/inventory/inventory.h"

#include "professor/app/data_names.h"
#include "professor/features/inventory/inventory_book.h"

namespace tavelo::professor {

void registerInventory(FeatureContext& context, const ClassActivities& activities) {
  auto& book = context.own<InventoryBook>(activities.room, activities.rollCall, context.dataDir / data_names::kInventory, context.later);
  context.startup.prepare.push_back([&book] { book.load(); });
  context.hub.onText(
      std::string(proto::kInventoryType),
      [&book](Agent& agent, AgentState&, const proto::Msg& m, const LinkInfo&) {
        if (auto document = proto::readInventoryReport(m)) book.receive(agent.id(), *document, std::time(nullptr));
      },
      kInventoryMessageCap);
  context.panel.route("/api/inventario", kActivityBodyLimit, [&book](const net::HttpRequest& r) { return book.api(r); },
                      RouteKind::mayBlock, "inventario");
}

}  // namespace tavelo::professor
