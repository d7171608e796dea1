#pragma once
// Files between teacher and students. On the console today: the folder deliveries land in
// ("entregas") and the latest delivery each notebook made, shown on its card.
#include <string>

#include "professor/features/feature.h"

namespace tavelo::professor {

inline constexpr int kCardRankDelivery = 700;

struct DeliverySlot {
  std::string name;  // the delivered file's name
  TimePoint at{};
};

void registerFiles(FeatureContext& context);

}  // namespace tavelo::professor
