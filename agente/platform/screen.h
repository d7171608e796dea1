#pragma once
// The screen: the primary monitor's bounds and copies of its pixels.
#include <optional>
#include <string>

#include "agente/platform/image.h"

namespace tavelo::agente {

class IScreen {
 public:
  virtual ~IScreen() = default;
  // Bounds of the first monitor the system enumerates, in physical pixels.
  virtual Rect primaryMonitor() = 0;
  // Copies `area` of the screen (alpha set to 255); nothing and an error text on failure.
  virtual std::optional<Image> capture(const Rect& area, std::string& error) {
    (void)area;
    error = "captura de tela indisponivel";
    return std::nullopt;
  }
};

}  // namespace tavelo::agente
