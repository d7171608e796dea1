#pragma once
// This computer and this program: names, folders, environment, the hosts file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tavelo::agente {

// userProfiles: the folder holding every user's profile folder (C:\Users).
enum class KnownFolder { downloads, desktop, startup, roamingAppData, temp, userProfiles };

class IHost {
 public:
  virtual ~IHost() = default;
  virtual std::string computerName() = 0;
  virtual std::filesystem::path executablePath() = 0;
  virtual std::string env(const std::string& name) = 0;  // empty when unset
  virtual std::optional<std::filesystem::path> knownFolder(KnownFolder folder) = 0;
  virtual void setDpiAware() = 0;
  // Where the service listens for its session helper ("127.0.0.1:18765" on Windows; the
  // stand-in may move it so several simulated notebooks share one machine).
  virtual std::string localChannelAddress() = 0;
  // The system's hosts file: its whole text ("" when the file does not exist).
  virtual Result<std::string> readHostsFile() = 0;
  // Replaces the hosts file atomically (temporary file in its folder, then replace), keeping the
  // file's attributes; returns an error text, "" on success.
  virtual std::string writeHostsFile(std::string_view text) = 0;
  // Deletes one file (a link itself, never what it leads to); the error text, "" on success.
  // The stand-in journals each deletion.
  virtual std::string deleteFile(const std::filesystem::path& file) = 0;
};

}  // namespace tavelo::agente
