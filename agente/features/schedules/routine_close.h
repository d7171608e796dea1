#pragma once
// The end of a lesson by routine: a 30-second countdown the student may cancel, then every
// window closed with force, each outcome told in a toast.
#include <functional>

#include "agente/session/toasts.h"

namespace tavelo::agente::features::schedules {

inline constexpr int kCountdownSeconds = 30;
inline constexpr const char* kCountdownText =
    "Sua aula acabou. As janelas serão fechadas. Salve seu trabalho. Se estiver fazendo uma atividade, clique em "
    "Cancelar.";

struct RoutineCloseParts {
  std::function<bool(const char* text, int seconds)> countdownCancel;  // true when the student cancelled
  std::function<int()> closeAllForced;                               // the number of close requests
  Toasts& toasts;
};

void routineClose(const RoutineCloseParts& parts);

}  // namespace tavelo::agente::features::schedules
