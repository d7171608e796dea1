#pragma once
// The desktop's top-level windows: what the system tells about each, and asking one to close.
#include <cstdint>
#include <string>
#include <vector>

namespace tavelo::agente {

// What the system tells about one top-level window; the agent decides what to do with it.
struct WindowFacts {
  std::uint64_t id = 0;
  std::string title;
  std::string className;
  std::uint32_t pid = 0;
  std::string image;  // image file name of the owning process; empty when unreadable
  bool visible = false;
  bool owned = false;       // has an owner window
  bool toolWindow = false;  // extended style 0x80
  bool cloaked = false;     // hidden by the window manager
  bool foreground = false;
};

class IWindows {
 public:
  virtual ~IWindows() = default;
  virtual std::vector<WindowFacts> topLevel() = 0;  // in enumeration order
  virtual void requestClose(std::uint64_t id) = 0;  // the title bar's close request
  virtual std::uint32_t ownPid() = 0;
};

}  // namespace tavelo::agente
