#include "agente/ui/scale.h"

namespace tavelo::agente::ui {

double uiScaleForDpi(int dpi) { return dpi < 96 ? 1.0 : dpi / 96.0; }

}  // namespace tavelo::agente::ui
