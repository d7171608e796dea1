#pragma once
// What the stand-in's screen shows beneath the agent's own windows: the student's windows as
// windows.json describes them, the taskbar and its clock. windows.json lists the top-level windows
// as the system would report them, top of the stack first:
//   [{"id","title","class","pid","image","visible","owned","tool","cloaked","foreground",
//     "rect": {"left","top","width","height"}, "look": "document"|"browser"|"sheet"|"game",
//     "lines": ["what the window shows", ...]}, ...]
// ("visible" defaults to true, the other flags to false; without "rect" a window is cascaded).
#include <optional>
#include <string>
#include <vector>

#include "agente/platform/image.h"
#include "agente/platform/sim/state_dir.h"
#include "agente/platform/top_windows.h"

namespace tavelo::agente::sim {

struct DesktopWindow {
  WindowFacts facts;
  std::optional<Rect> rect;
  std::string look;                // how the content is drawn; "document" when not given
  std::vector<std::string> lines;  // its content, line by line (a sheet's cells split by tabs)
};

struct DesktopScene {
  std::string computerName;  // picks the background's colours
  Rect screen{0, 0, 1920, 1080};  // the primary monitor
  int taskbarHeight = 40;
  std::vector<DesktopWindow> windows;  // top of the stack first
  std::string clock, date;             // "14:05", "01/01/2027"
  std::optional<Image> wallpaper;      // the desktop picture, stretched over the screen; none: the gradient
};

// The windows of windows.json; damaged entries are left out.
std::vector<DesktopWindow> readDesktopWindows(const StateDir& state);

// ui.json "taskbar" (40 without it), never taller than the screen.
int taskbarHeight(const StateDir& state, const Rect& screen);

// The scene as the state directory describes it, the clock read at `now`.
DesktopScene desktopScene(const StateDir& state, const Rect& screen, std::chrono::system_clock::time_point now);

}  // namespace tavelo::agente::sim
