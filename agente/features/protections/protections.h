#pragma once
// Protections: the teacher's locks on this notebook, their releases and the release by password.
#include "agente/features/feature.h"
#include "agente/session/texts.h"

namespace tavelo::agente::features::protections {

void registerService(ServiceContext& context);
void registerSession(SessionContext& context);
// The pen drive's release and its end ("usb_released", "usb_locked"), in the notebook's language.
void registerUsbWarnings(Toasts& toasts, Language language);

}  // namespace tavelo::agente::features::protections
