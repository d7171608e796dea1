#pragma once
// Sharing the teacher's window: the relay of the panel's frames to the notebooks' viewers, and
// the stage that keeps one thing shown at a time (a student's screen plugs into it).
#include "professor/features/feature.h"
#include "professor/features/share/viewer_stage.h"

namespace tavelo::professor {

ViewerStage& registerShare(FeatureContext& context);

}  // namespace tavelo::professor
