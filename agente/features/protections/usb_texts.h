#pragma once
// What the pen drive's release and its end tell the student, in the notebook's three languages.
#include "agente/session/texts.h"

namespace tavelo::agente::features::protections::texts {

inline constexpr Text kUsbReleased{"Pen drive liberado", "Memoria USB liberada", "USB drive unlocked"};
inline constexpr Text kUsbReleasedText{"Por %s minutos. Se já estiver conectado, retire e coloque de novo.",
                                       "Por %s minutos. Si ya está conectado, retíralo y vuelve a conectarlo.",
                                       "For %s minutes. If it is already plugged in, unplug it and plug it again."};
inline constexpr Text kUsbLocked{"Pen drive travado", "Memoria USB bloqueada", "USB drive locked"};
inline constexpr Text kUsbLockedText{"O tempo liberado terminou.", "Terminó el tiempo liberado.", "The unlocked time is over."};

}  // namespace tavelo::agente::features::protections::texts
