#include "agente/features/protections/protections.h"
#include "agente/session/texts.h"

namespace tavelo::agente::features::protections {

void registerUsbWarnings(Toasts& toasts, Language language) {
  using namespace ui;
  toasts.onWarning("usb_released", [language](const std::string& minutes) {
    return ToastText{glyph::openLock, colGreen, std::string(textOf(TextKey::usbReleased, language)),
                     textWith(TextKey::usbReleasedText, language, minutes)};
  });
  toasts.onWarning("usb_locked", [language](const std::string&) {
    return ToastText{glyph::lock, colBlue, std::string(textOf(TextKey::usbLocked, language)),
                     std::string(textOf(TextKey::usbLockedText, language))};
  });
}

// The pen drive's own warnings; the general release's are the release password's.
void registerSession(SessionContext& context) {
  registerUsbWarnings(context.toasts, notebookLanguage(context.helper.platform()));
}

}  // namespace tavelo::agente::features::protections
