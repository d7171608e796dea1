#pragma once
// The console's few touches of the operating system, behind one interface so the rest of the
// console stays portable and tests can look at what it would do.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavelo::professor {

struct IpAddress {
  bool v4 = true;
  std::array<std::uint8_t, 16> bytes{};  // v4 uses the first 4

  std::string text() const;
};

struct NetAdapter {
  std::string name;
  bool up = false;
  bool loopback = false;
  std::vector<IpAddress> addresses;  // in the order the system lists them
};

// One adapter that can reach beyond this computer: up, with a gateway and an address.
struct ActiveAdapter {
  bool wired = false;     // Ethernet
  bool wireless = false;  // IEEE 802.11
  std::string ip;         // its first unicast address
};

class ConsoleOs {
 public:
  virtual ~ConsoleOs() = default;
  virtual std::string hostName() = 0;
  // Every interface with its addresses; nothing when the system cannot list them.
  virtual std::optional<std::vector<NetAdapter>> adapters() = 0;
  // The adapters that are up with a gateway, in the order the system lists them.
  virtual std::vector<ActiveAdapter> activeAdapters() = 0;
  // The local address the routing table picks for a private-range destination, or empty.
  virtual std::string routedLocalAddress() = 0;
  // Opens the address in the teacher's browser without waiting for it.
  virtual void openBrowser(const std::string& url) = 0;
  // The teacher's desktop folder (where the class's shared folder lives).
  virtual std::filesystem::path desktopFolder() = 0;
  // Shows the folder in the system's file manager without waiting for it.
  virtual void openFolder(const std::filesystem::path& folder) = 0;
  // The system's name and version for the support report.
  virtual std::string systemDescription() = 0;
  // Creates the start-with-the-system and desktop shortcuts; returns an error text, or empty.
  virtual std::string installShortcuts(const std::string& executable) = 0;
};

std::unique_ptr<ConsoleOs> makeConsoleOs();

}  // namespace tavelo::professor
