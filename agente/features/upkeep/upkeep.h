#pragma once
// Upkeep: the loops that keep a notebook usable by themselves (power, time, touchpad, the
// administrator re-check and the large-download sweep on the service; the desktop shell and its
// icons in the session), and the uninstaller's lock undo (lock_undo.h).
#include "agente/features/feature.h"
#include "agente/features/protections/protections.h"

namespace tavelo::agente::features::upkeep {

// "-limpar-travas": the uninstaller's undo of every lock.
void registerRoles(RoleTable& roles);
void registerService(ServiceContext& context, protections::LargeDownloadSwitch largeDownloads);
// Explorer started when missing and restarted on the service's word; hidden desktop icons shown.
void registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::upkeep
