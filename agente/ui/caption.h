#pragma once
// The title bar of a captioned window (WindowSpec::caption) where no window system draws one:
// the title on the left and a close box on the right. On Windows the system's caption serves.
#include <string_view>

#include "agente/platform/image.h"
#include "agente/ui/canvas.h"

namespace tavelo::agente::ui {

struct CaptionLayout {
  int height = 0;
  Rect closeBox;
};

// The bar across a window `width` wide, at its top.
CaptionLayout captionLayout(Scale scale, int width);
void paintCaption(Canvas& canvas, std::string_view title, int width);

}  // namespace tavelo::agente::ui
