#include "professor/features/files/files.h"

#include "base/files.h"
#include "professor/app/data_names.h"

namespace tavelo::professor {

void registerFiles(FeatureContext& context) {
  context.startup.prepare.push_back([dir = context.dataDir / data_names::kDeliveries] { (void)ensureDir(dir); });
  context.cards.add(kCardRankDelivery, [](JsonObjectOut& o, const CardSource& c) {
    const DeliverySlot& delivery = c.state.slot<DeliverySlot>();
    o.text("delName", delivery.name);
    o.integer("delAt", unixMillis(delivery.at));
  });
}

}  // namespace tavelo::professor
