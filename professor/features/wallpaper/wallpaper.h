#pragma once
// The room's wallpaper: the teacher's picture, kept by the console and sent to every notebook
// (now and a little after each one connects), or taken back so the notebooks show the system's.
#include "professor/features/feature.h"

namespace tavelo::professor {

void registerWallpaper(FeatureContext& context);

}  // namespace tavelo::professor
