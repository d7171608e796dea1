#pragma once
// Builds the platform of this build: the Windows backend on Windows, the stand-in elsewhere.
#include <memory>

#include "agente/platform/owned_platform.h"

namespace tavelo::agente {

std::unique_ptr<OwnedPlatform> makePlatform();

}  // namespace tavelo::agente
