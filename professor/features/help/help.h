#pragma once
// Help requests: a student asks for help, the card shows it until the teacher clears it.
#include "professor/features/feature.h"

namespace tavelo::professor {

inline constexpr int kCardRankHelp = 500;

struct HelpSlot {
  bool asked = false;
  TimePoint at{};
};

void registerHelp(FeatureContext& context);

}  // namespace tavelo::professor
