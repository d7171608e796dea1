#include "professor/features/network/network.h"

#include "professor/app/addresses.h"
#include "professor/app/data_names.h"
#include "professor/features/network/connection_kind.h"
#include "professor/features/network/region.h"
#include "professor/features/network/region_api.h"

namespace tavelo::professor {

const RegionStore& registerNetwork(FeatureContext& context) {
  auto& region = context.own<RegionStore>(context.dataDir / data_names::kRegion);
  context.startup.load.push_back([&region] { region.load(); });
  context.package.addLines([&region] { return regionConfigLines(region.current()); });
  context.cards.add([](JsonObjectOut& o, const CardSource& c) {
    o.flag("wifi", isWifi(c.state.info.Via));
  });
  context.panel.route("/api/regiao", kRegionBodyLimit, [&region, &package = context.package](const net::HttpRequest& request) {
    // New notebooks get the new zone, time servers and language from the rewritten package.
    return apiRegion(request, region, [&package] { package.writeAgentCfg(); });
  });
  // Asked anew on every request: the teacher may plug in or leave the cable at any time.
  context.panel.route("/api/rede", 0, [&os = context.os](const net::HttpRequest&) {
    return net::HttpResponse::json(connectionKindJson(os.activeAdapters()));
  });
  return region;
}

}  // namespace tavelo::professor
