#include "professor/features/files/files.h"

#include "base/files.h"
#include "professor/app/data_names.h"
#include "professor/features/files/send_api.h"
#include "proto/binary.h"

namespace tavelo::professor {

namespace {
// A delivery chunk: its kind byte and at most one chunk of the file.
constexpr std::size_t kDeliveryChunkCap = proto::kChunkSize + 1;
}  // namespace

void registerFiles(FeatureContext& context) {
  // Deliveries are not assembled on this console yet; the cap already holds for what arrives.
  context.hub.onBinary(static_cast<std::uint8_t>(proto::BinKind::deliveryChunk), [](Agent&, std::string_view, const LinkInfo&) {},
                       kDeliveryChunkCap);
  context.startup.prepare.push_back([dir = context.dataDir / data_names::kDeliveries] { (void)ensureDir(dir); });
  context.panel.route("/api/send", kSendBodyLimit,
                      [&registry = context.registry](const net::HttpRequest& r) { return apiSend(r, registry); },
                      RouteKind::mayBlock, "enviar_arquivo");
  context.cards.add(kCardRankDelivery, [](JsonObjectOut& o, const CardSource& c) {
    const DeliverySlot& delivery = c.state.slot<DeliverySlot>();
    o.text("delName", delivery.name);
    o.integer("delAt", unixMillis(delivery.at));
  });
}

}  // namespace tavelo::professor
