#pragma once
// The tray's file entries: sending one file the student picks to the teacher, and opening the
// "Recebidos" and "Enviar ao professor" folders (made when missing, wherever Downloads is now).
#include <filesystem>
#include <memory>
#include <stop_token>

#include "agente/features/feature.h"
#include "agente/features/files/upload_sender.h"
#include "agente/platform/shell.h"

namespace tavelo::agente::features::files {

inline constexpr int kSendFileMenuId = 2, kOpenReceivedMenuId = 3, kOpenOutboxMenuId = 4;

// Picks a file with the system's dialog and delivers it under its own name, with its toasts.
void pickAndSend(Helper& helper, Toasts& toasts, UploadSender& sender);
// Makes `folder` (with its parents) and opens it in the file manager.
void openFolder(IShell& shell, const std::filesystem::path& folder);

void registerTrayEntries(SessionContext& context, std::shared_ptr<UploadSender> sender);

}  // namespace tavelo::agente::features::files
