#pragma once
// The student's folders the files capability uses, under the Downloads and Desktop known folders
// (or their usual place in the profile when the system cannot name them). The names are what
// students and teachers already know; they never change.
#include <filesystem>

#include "agente/platform/host.h"

namespace tavelo::agente::features::files {

inline constexpr const char* kReceivedFolder = "Recebidos";
inline constexpr const char* kOutboxFolder = "Enviar ao professor";
inline constexpr const char* kSentFolder = "Enviados";
inline constexpr const char* kSharedFolder = "pasta compartilhada";

std::filesystem::path downloadsFolder(IHost& host);
std::filesystem::path receivedFolder(IHost& host);
std::filesystem::path outboxFolder(IHost& host);
std::filesystem::path sentFolder(IHost& host);
std::filesystem::path sharedFolder(IHost& host);

}  // namespace tavelo::agente::features::files
