#include "professor/features/files/files.h"

#include "base/files.h"
#include "professor/app/data_names.h"
#include "professor/features/files/deliveries.h"
#include "professor/features/files/deliveries_api.h"
#include "professor/features/files/send_api.h"

namespace tavelo::professor {

namespace {

// Where the teacher's sends wait on disk while notebooks receive them.
constexpr const char* kSendSpool = "envios-em-curso";

void writeDeliveryCard(JsonObjectOut& o, const CardSource& c) {
  const DeliverySlot& delivery = c.state.slot<DeliverySlot>();
  o.text("delName", delivery.name);
  o.integer("delAt", unixMillis(delivery.at));
}

}  // namespace

Deliveries& registerFiles(FeatureContext& context, const DisplayNames& names) {
  using Request = const net::HttpRequest&;
  const std::filesystem::path dir = context.dataDir / data_names::kDeliveries;
  const DeliveryLimits limits{.folderBudget = context.options.deliveryBudgetMiB * kMiB,
                              .freeReserve = context.options.freeDiskMiB * kMiB};
  auto& deliveries = context.own<Deliveries>(dir, names, context.registry, context.post, limits);
  deliveries.registerWith(context.hub);
  const std::filesystem::path spool = context.dataDir / kSendSpool;
  context.startup.prepare.push_back([dir, spool] {
    (void)ensureDir(dir);
    removeStaleUploads(dir);
    clearSendSpool(spool);
  });
  context.panel.route("/api/send", kSendBodyLimit,
                      [&registry = context.registry, spool](Request r) { return apiSend(r, registry, spool); },
                      RouteKind::mayBlock, "enviar_arquivo");
  context.panel.route("/api/entregas", 0, [dir](Request r) { return apiDeliveries(r, dir); });
  context.panel.route("/api/entrega", 0, [dir](Request r) { return apiDelivery(r, dir); });
  context.cards.add(writeDeliveryCard);
  return deliveries;
}

}  // namespace tavelo::professor
