#pragma once
// The screen: the primary monitor's bounds and copies of its pixels.
#include "agente/platform/image.h"
#include "base/result.h"

namespace tavelo::agente {

class IScreen {
 public:
  virtual ~IScreen() = default;
  // Bounds of the first monitor the system enumerates, in physical pixels.
  virtual Rect primaryMonitor() = 0;
  // Copies `area` of the screen (alpha set to 255).
  virtual Result<Image> capture(const Rect& /*area*/) { return Failure{"captura de tela indisponivel"}; }
};

}  // namespace tavelo::agente
