#pragma once
// Keeps a session helper running: a child process in test mode, a process in the active console
// session as its user when running as the service.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "agente/platform/child.h"
#include "agente/platform/platform.h"
#include "agente/platform/sessions.h"

namespace tavelo::agente {

// The session helper's command line as the service starts it: the program's path quoted (it
// may hold blanks: "C:\Program Files\..."), then the role and the session secret (hexadecimal).
std::string helperCommandLine(const std::filesystem::path& executable, const std::string& secret);

class Launcher {
 public:
  Launcher(Platform& platform, bool isService, std::string secret)
      : p_(platform), isService_(isService), secret_(std::move(secret)) {}
  // Starts or restarts the helper when needed; called every 2 s.
  void ensureHelper();
  // Ends the helper for good: the service is stopping, and no later tick may start another.
  void close();
  // Ends a helper that stopped taking frames; the next ensureHelper starts a new one.
  void restartHelper();

 private:
  void ensureServiceHelper();
  void ensureChildHelper();
  void stopLocked();
  // Logs each distinct start error once.
  void report(const std::string& error);

  Platform& p_;
  const bool isService_;
  const std::string secret_;
  std::mutex mu_;
  std::unique_ptr<IChild> child_;
  std::uint32_t session_ = ISessions::kNoSession;
  std::string lastErr_;
  bool closed_ = false;
};

}  // namespace tavelo::agente
