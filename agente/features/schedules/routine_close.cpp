#include "agente/features/schedules/routine_close.h"

#include "base/log.h"

namespace tavelo::agente::features::schedules {

void routineClose(const RoutineCloseParts& parts) {
  if (parts.countdownCancel(kCountdownText, kCountdownSeconds)) {
    logging::logf("fechar janelas (rotina): cancelado pelo aluno");
    parts.toasts.show({ui::glyph::check, ui::colGreen, "Janelas mantidas", "Você cancelou o fechamento desta vez."});
    return;
  }
  const int asked = parts.closeAllForced();
  logging::logf("fechar janelas (rotina): %d pedidos, fechamento forçado", asked);
  if (asked >= 1)
    parts.toasts.show({ui::glyph::cross, ui::colAmber, "Janelas fechadas", "A aula acabou e os programas foram fechados."});
}

}  // namespace tavelo::agente::features::schedules
