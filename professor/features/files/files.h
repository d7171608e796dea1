#pragma once
// Files between teacher and students: sending the teacher's file to notebooks, and the students'
// deliveries in "entregas" with the latest one of each notebook shown on its card.
#include <string>

#include "professor/features/feature.h"

namespace tavelo::professor {

struct DeliverySlot {
  std::string name;  // the delivered file's name
  TimePoint at{};
};

class Deliveries;
class DisplayNames;

// The deliveries, which also carry the shared folder's uploads.
Deliveries& registerFiles(FeatureContext& context, const DisplayNames& names);

}  // namespace tavelo::professor
