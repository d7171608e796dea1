#include "agente/features/protections/protections.h"
#include "agente/features/protections/usb_texts.h"

namespace tavelo::agente::features::protections {

void registerUsbWarnings(Toasts& toasts, Language language) {
  using namespace ui;
  toasts.onWarning("usb_released", [language](const std::string& minutes) {
    return ToastText{glyph::openLock, colGreen, std::string(textOf(texts::kUsbReleased, language)),
                     textWith(texts::kUsbReleasedText, language, minutes)};
  });
  toasts.onWarning("usb_locked", [language](const std::string&) {
    return ToastText{glyph::lock, colBlue, std::string(textOf(texts::kUsbLocked, language)),
                     std::string(textOf(texts::kUsbLockedText, language))};
  });
}

// The pen drive's own warnings; the general release's are the release password's.
void registerSession(SessionContext& context) {
  registerUsbWarnings(context.toasts, notebookLanguage(context.helper.platform()));
}

}  // namespace tavelo::agente::features::protections
