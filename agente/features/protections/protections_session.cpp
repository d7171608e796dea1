#include "agente/features/protections/protections.h"

namespace tavelo::agente::features::protections {

namespace {

// "Por %s minutos. ..." with the minutes in place.
std::string usbReleasedText(const std::string& minutes) {
  return "Por " + minutes + " minutos. Se já estiver conectado, retire e coloque de novo.";
}

}  // namespace

// The pen drive's own warnings; the general release's are the release password's.
void registerSession(SessionContext& context) {
  using namespace ui;
  context.toasts.onWarning("usb_released", [](const std::string& minutes) {
    return ToastText{glyph::openLock, colGreen, "Pen drive liberado", usbReleasedText(minutes)};
  });
  context.toasts.onWarning("usb_locked", [](const std::string&) {
    return ToastText{glyph::lock, colBlue, "Pen drive travado", "O tempo liberado terminou."};
  });
}

}  // namespace tavelo::agente::features::protections
