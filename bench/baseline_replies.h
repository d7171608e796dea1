#pragma once
// The replies the baseline's panel answers with: what the console would say for the same fleet.
#include <string>

namespace tavelo::bench {

// The console's notebook list for `notebooks` simulated notebooks, all online with a fresh frame,
// written by the console's own code so it has the console's size and shape.
std::string baselineAgentsReply(int notebooks, const std::string& phase);

}  // namespace tavelo::bench
