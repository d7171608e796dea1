#pragma once
// The class's shared folder on the notebook: "pasta compartilhada" on the student's desktop, kept
// equal to the console's copy in both directions.
#include <memory>

#include "agente/features/feature.h"
#include "agente/features/files/upload_sender.h"

namespace tavelo::agente::features::shared_folder {

// `uploads` is the session's one upload sender, shared with the deliveries.
void registerSession(SessionContext& context, std::shared_ptr<files::UploadSender> uploads);

}  // namespace tavelo::agente::features::shared_folder
