#include "agente/platform/sim/desktop_scene.h"

#include <algorithm>
#include <cstdio>

#include "agente/platform/image.h"
#include "agente/platform/sim/sim_parts.h"
#include "agente/platform/top_windows.h"
#include "base/local_time.h"

namespace tavelo::agente::sim {

namespace {

constexpr std::int64_t kTaskbar = 40;
constexpr int kMaxLines = 40;  // a window shows a few lines; the file is the student's to write

WindowFacts factsOf(const json::Json& item) {
  WindowFacts w;
  std::int64_t id = 0, pid = 0;
  json::readInt(item, "id", id);
  json::readInt(item, "pid", pid);
  w.id = static_cast<std::uint64_t>(id);
  w.pid = static_cast<std::uint32_t>(pid);
  w.visible = true;
  json::readString(item, "title", w.title);
  json::readString(item, "class", w.className);
  json::readString(item, "image", w.image);
  json::readBool(item, "visible", w.visible);
  json::readBool(item, "owned", w.owned);
  json::readBool(item, "tool", w.toolWindow);
  json::readBool(item, "cloaked", w.cloaked);
  json::readBool(item, "foreground", w.foreground);
  return w;
}

std::optional<Rect> rectOf(const json::Json& item) {
  if (!item.contains("rect") || !item["rect"].is_object()) return std::nullopt;
  const auto& r = item["rect"];
  std::int64_t left = 0, top = 0, width = 0, height = 0;
  json::readInt(r, "left", left);
  json::readInt(r, "top", top);
  json::readInt(r, "width", width);
  json::readInt(r, "height", height);
  const auto sane = [](std::int64_t v) { return v > -100000 && v < 100000; };
  if (!sane(left) || !sane(top) || width <= 0 || height <= 0 || width > 100000 || height > 100000) return std::nullopt;
  return Rect{int(left), int(top), int(left + width), int(top + height)};
}

}  // namespace

std::vector<DesktopWindow> readDesktopWindows(const StateDir& state) {
  std::vector<DesktopWindow> out;
  auto file = state.read("windows.json");
  if (!file || !file->is_array()) return out;
  for (const auto& item : *file) {
    if (!item.is_object()) continue;
    DesktopWindow w{factsOf(item), rectOf(item), "document", {}};
    json::readString(item, "look", w.look);
    json::readStringList(item, "lines", w.lines);
    if (w.lines.size() > kMaxLines) w.lines.resize(kMaxLines);
    out.push_back(std::move(w));
  }
  return out;
}

int taskbarHeight(const StateDir& state, const Rect& screen) {
  std::int64_t taskbar = kTaskbar;
  if (auto file = state.read("ui.json")) json::readInt(*file, "taskbar", taskbar);
  return static_cast<int>(std::clamp<std::int64_t>(taskbar, 0, screen.height()));
}

DesktopScene desktopScene(const StateDir& state, const Rect& screen, std::chrono::system_clock::time_point now) {
  DesktopScene scene;
  scene.computerName = computerName(state);
  scene.screen = screen;
  scene.taskbarHeight = taskbarHeight(state, screen);
  scene.windows = readDesktopWindows(state);
  const std::tm t = localTime(std::chrono::system_clock::to_time_t(now));
  char clock[16], date[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d", t.tm_hour, t.tm_min);
  std::snprintf(date, sizeof date, "%02d/%02d/%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  scene.clock = clock;
  scene.date = date;
  return scene;
}

}  // namespace tavelo::agente::sim
