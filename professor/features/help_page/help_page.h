#pragma once
// The help page at "/ajuda": questions and answers for teachers and the school's IT staff, built
// into the console so that it opens without internet, and the panel's links into it.
#include "professor/features/feature.h"

namespace tavelo::professor {

void registerHelpPage(FeatureContext& context);

}  // namespace tavelo::professor
