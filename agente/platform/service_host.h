#pragma once
// Running as the system's service: registration, the data folders' access rules, the system's log.
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

namespace tavelo::agente {

class IServiceHost {
 public:
  virtual ~IServiceHost() = default;
  // Whether the service control manager started this process (false when it cannot tell).
  virtual bool startedAsService() = 0;
  // Registers as the service `name` and runs `body` until the service is told to stop; `body`
  // receives a stop token that fires on stop or shutdown. Returns an error text.
  virtual std::string runAsService(const std::string& name, std::function<void(std::stop_token)> body) = 0;
  // Creates the data folder and its logs subfolder with their access rules (Windows: SYSTEM and
  // Administrators in full control, users reading the data and adding their own log files), or
  // gives existing ones those rules. Service only. Returns an error text.
  virtual std::string secureDataFolders(const std::filesystem::path& dataDir, const std::filesystem::path& logsDir) = 0;
  // For a service that cannot open its own log: the system's log (Windows: the Application event
  // log, as an error of the service) and standard error.
  virtual void reportToSystem(const std::string& text) = 0;
};

}  // namespace tavelo::agente
