// The stand-in desktop: input, the shell and the student's windows. Nothing is really typed,
// opened or closed; every action is journaled. The windows are windows.json's (desktop_scene.h),
// the same the screen pictures show.
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "agente/platform/input.h"
#include "agente/platform/registry.h"
#include "agente/platform/shell.h"
#include "agente/platform/sim/desktop_scene.h"
#include "agente/platform/sim/sim_parts.h"
#include "agente/platform/sim/sim_ui.h"
#include "agente/platform/sim/sim_wallpaper.h"
#include "agente/platform/top_windows.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/utf8.h"

namespace tavelo::agente::sim {

namespace {

class Input final : public IInput {
 public:
  Input(State state, SimUi* ui) : state_(std::move(state)), ui_(ui) {}
  void moveTo(int x, int y) override {
    log({{"a", "move"}, {"x", x}, {"y", y}});
    x_ = x, y_ = y;
  }
  void button(bool right, bool down) override {
    log({{"a", down ? "down" : "up"}, {"right", right}});
    if (ui_ && !right && !down) ui_->click(x_, y_, true);
  }
  void wheel(int delta) override { log({{"a", "wheel"}, {"d", delta}}); }
  void unicodeKey(char16_t unit, bool up) override {
    log({{"a", up ? "charup" : "chardown"}, {"u", int(unit)}});
    if (ui_ && !up) typed(unit);
  }
  void virtualKey(int vk, bool up) override {
    log({{"a", up ? "keyup" : "keydown"}, {"vk", vk}});
    if (ui_ && !up) ui_->pressKey(vk, true);
  }

 private:
  void log(const json::OrderedJson& fields) { state_->journal().append("input", fields); }
  // UTF-16 units, as the system's keyboard input takes them: a high surrogate waits for its pair.
  void typed(char16_t unit) {
    if (auto c = joinUtf16(high_, unit)) ui_->typeChar(*c, true);
  }

  State state_;
  SimUi* ui_;
  std::atomic<int> x_{0}, y_{0};
  char16_t high_ = 0;
};

class Windows final : public IWindows {
 public:
  explicit Windows(State state) : state_(std::move(state)) {}

  std::vector<WindowFacts> topLevel() override {
    std::vector<WindowFacts> out;
    for (auto& w : readDesktopWindows(*state_)) out.push_back(std::move(w.facts));
    return out;
  }

  void requestClose(std::uint64_t id) override { state_->journal().append("closewindow", {{"id", id}}); }
  std::uint32_t ownPid() override { return static_cast<std::uint32_t>(::getpid()); }

 private:
  State state_;
};

// What the desktop's own switch stores: Explorer keeps it in the user's hive.
constexpr const char* kExplorerAdvanced = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";

class Shell final : public IShell {
 public:
  explicit Shell(State state) : state_(std::move(state)), registry_(makeRegistry(state_)) {}

  // shell.json {"refuse": [targets]} makes the shell refuse those targets.
  bool open(const std::string& target, const std::string& parameters) override {
    std::vector<std::string> refused;
    if (auto file = state_->read("shell.json")) json::readStringList(*file, "refuse", refused);
    const bool ok = std::find(refused.begin(), refused.end(), target) == refused.end();
    state_->journal().append("open", {{"target", target}, {"params", parameters}, {"ok", ok}});
    return ok;
  }

  // shell.json {"exists": [paths]}: the files and folders the stand-in pretends to have.
  bool exists(const std::string& path) override {
    std::vector<std::string> present;
    if (auto file = state_->read("shell.json")) json::readStringList(*file, "exists", present);
    return std::find(present.begin(), present.end(), path) != present.end();
  }

  void lockWorkstation() override { state_->journal().append("lock"); }

  // Kept in wallpaper.json {"path"}, which the stand-in screen paints behind everything.
  std::string setWallpaper(const std::string& path) override {
    std::string error = state_->write(kWallpaperState, json::Json{{"path", path}});
    state_->journal().append("wallpaper", {{"path", path}, {"ok", error.empty()}});
    return error;
  }

  // The shortcut file holds its fields as JSON, so a second look finds it on the disk.
  std::string createShortcut(const ShellShortcut& s) override {
    const json::OrderedJson fields{{"file", utf8Of(s.file)},         {"target", utf8Of(s.target)},
                                   {"args", s.arguments},            {"description", s.description},
                                   {"icon", utf8Of(s.iconFile)},     {"iconIndex", s.iconIndex}};
    std::string error;
    if (auto ec = writeFileAtomic(s.file, fields.dump(), 0644)) error = ec.message();
    json::OrderedJson logged = fields;
    logged["ok"] = error.empty();
    state_->journal().append("atalho", logged);
    return error;
  }

  // The stand-in desktop always has its icon view; flipping it flips "HideIcons" as Explorer does.
  bool toggleDesktopIcons() override {
    std::uint32_t hidden = 0;
    registry_->getDword(Hive::currentUser, kExplorerAdvanced, "HideIcons", hidden);
    const std::uint32_t now = hidden == 1 ? 0 : 1;
    registry_->setDword(Hive::currentUser, kExplorerAdvanced, "HideIcons", now);
    state_->journal().append("iconesDesktop", {{"hidden", now == 1}});
    return true;
  }

 private:
  State state_;
  std::unique_ptr<IRegistry> registry_;
};

}  // namespace

std::unique_ptr<IInput> makeInput(State state, SimUi* ui) { return std::make_unique<Input>(std::move(state), ui); }
std::unique_ptr<IWindows> makeWindows(State state) { return std::make_unique<Windows>(std::move(state)); }
std::unique_ptr<IShell> makeShell(State state) { return std::make_unique<Shell>(std::move(state)); }

}  // namespace tavelo::agente::sim
