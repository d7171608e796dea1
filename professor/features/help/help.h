#pragma once
// Help requests: a student asks for help, the card shows it until the teacher clears it.
#include "professor/features/feature.h"

namespace tavelo::professor {

// A request repeated sooner than this after the last one announced changes nothing: the page
// announces each new `at`, and a student must not be able to make it beep on end.
inline constexpr auto kHelpRepeatPause = std::chrono::seconds(60);

struct HelpSlot {
  bool asked = false;
  TimePoint at{};  // when the request now shown was announced
};

// Notes a help request arriving at `now`, unless the one already shown is more recent than the pause.
void noteHelpRequest(HelpSlot& help, TimePoint now);

void registerHelp(FeatureContext& context);

}  // namespace tavelo::professor
