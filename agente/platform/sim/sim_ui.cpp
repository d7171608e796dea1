#include "agente/platform/sim/sim_ui.h"

#include <algorithm>

#include "agente/platform/image.h"
#include "agente/platform/sim/desktop_scene.h"
#include "agente/platform/sim/sim_screen.h"
#include "agente/ui/caption.h"
#include "agente/ui/rasterise.h"
#include "agente/ui/tray_icon.h"

namespace tavelo::agente::sim {

namespace {

constexpr const char* kFile = "ui.json";

}  // namespace

SimUi::SimUi(State state, double speed) : state_(state), speed_(speed > 0 ? speed : 1.0), screen_(makeScreen(state)) {}

SimUi::~SimUi() {
  if (overlay_) setScreenOverlay({});
  std::vector<std::shared_ptr<SimWindow>> windows;
  {
    std::lock_guard lock(mu_);
    windows.swap(windows_);
  }
  for (auto& window : windows) window->end();  // their hooks refer to this system
}

double SimUi::uiScale() {
  std::int64_t dpi = 96;
  if (auto file = state_->read(kFile)) json::readInt(*file, "dpi", dpi);
  return ui::uiScaleForDpi(static_cast<int>(std::clamp<std::int64_t>(dpi, 0, 960)));
}

Rect SimUi::primaryScreen() { return screen_->primaryMonitor(); }

Rect SimUi::virtualScreen() {
  auto file = state_->read(kFile);
  if (!file || !file->contains("virtual")) return primaryScreen();
  const auto& v = (*file)["virtual"];
  std::int64_t left = 0, top = 0, width = 0, height = 0;
  json::readInt(v, "left", left);
  json::readInt(v, "top", top);
  json::readInt(v, "width", width);
  json::readInt(v, "height", height);
  if (width <= 0 || height <= 0 || width > 100000 || height > 100000) return primaryScreen();
  return Rect{int(left), int(top), int(left + width), int(top + height)};
}

Rect SimUi::workArea() {
  Rect area = primaryScreen();
  area.bottom -= taskbarHeight(*state_, area);  // where the stand-in's screen draws its taskbar
  return area;
}

Rect SimUi::outerFrame(const ui::WindowSpec& desc, int width, int height) {
  const int caption = desc.caption ? ui::captionLayout(ui::Scale{uiScale()}, width).height : 0;
  return Rect{0, -caption, width, height};
}

std::shared_ptr<ui::IWindow> SimUi::open(const ui::WindowSpec& desc, std::shared_ptr<ui::WindowModel> model) {
  SimWindow::Hooks hooks;
  hooks.shown = [this](SimWindow& w) {
    {
      std::lock_guard lock(mu_);  // a window shown comes to the top
      auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& p) { return p.get() == &w; });
      if (it != windows_.end()) std::rotate(it, it + 1, windows_.end());
    }
    journal("mostrada", w);
  };
  hooks.hidden = [this](SimWindow& w) { journal("escondida", w); };
  hooks.closed = [this](SimWindow& w) { journal("fechada", w); };
  hooks.clipboard = [this] {
    std::lock_guard lock(mu_);
    return clipboard_;
  };
  auto window = std::make_shared<SimWindow>(desc, std::move(model), ui::Scale{uiScale()}, measurer_, speed_, hooks);
  {
    std::lock_guard lock(mu_);
    // Closed windows leave the list, so a helper that shows a toast a minute never grows.
    std::erase_if(windows_, [](const auto& w) { return w->view().closed; });
    windows_.push_back(window);
  }
  window->start();
  return window;
}

std::shared_ptr<ui::ITray> SimUi::openTray(const ui::TrayDesc& desc, std::shared_ptr<ui::TrayModel> model) {
  bool taken = false;
  if (auto file = state_->read(kFile)) json::readBool(*file, "hotKeyTaken", taken);
  // At the right end of the taskbar, where the notification area is.
  const Rect screen = primaryScreen(), work = workArea();
  const int size = ui::Scale{uiScale()}(24);
  const int top = work.bottom + std::max(0, (screen.bottom - work.bottom - size) / 2);
  const Rect icon{screen.right - size - ui::Scale{uiScale()}(12), top, screen.right - ui::Scale{uiScale()}(12), top + size};
  auto tray = std::make_shared<SimTray>(state_, desc, std::move(model), icon, !taken);
  {
    std::lock_guard lock(mu_);
    tray_ = tray;
  }
  tray->add(true);
  return tray;
}

std::shared_ptr<SimTray> SimUi::tray() {
  std::lock_guard lock(mu_);
  return tray_.lock();
}

std::optional<Rect> SimUi::trayIcon() {
  if (auto t = tray()) return t->iconRect();
  return std::nullopt;
}

void SimUi::restartTaskbar() {
  if (auto t = tray()) t->add(false);
}

void SimUi::openTrayMenu(SimTray& tray) {
  Rect at;
  const ui::Scale scale{uiScale()};
  auto menu = tray.openMenu(scale, at);
  ui::WindowSpec desc;
  desc.className = kTrayMenuClass;
  desc.rect = at;
  open(desc, std::move(menu));
}

std::optional<std::filesystem::path> SimUi::pickFile(const ui::FilePick& pick) {
  std::string chosen;
  if (auto file = state_->read("abrir.json")) json::readString(*file, "arquivo", chosen);
  state_->journal().append("abrir", {{"titulo", pick.title}, {"filtro", pick.filterName + " " + pick.pattern},
                                     {"arquivo", chosen}});
  if (chosen.empty()) return std::nullopt;
  return std::filesystem::path(chosen);
}

void SimUi::journal(const char* action, const SimWindow& window) {
  auto view = window.view();
  json::OrderedJson fields{{"acao", action}, {"cls", view.desc.className}};
  if (std::string_view(action) == "mostrada") fields["textos"] = ui::textsOf(view.list);
  state_->journal().append("janela", fields);
}

std::vector<std::shared_ptr<SimWindow>> SimUi::live() {
  std::lock_guard lock(mu_);
  std::erase_if(windows_, [](const auto& w) { return w->view().closed; });
  return windows_;
}

std::vector<SimWindow::View> SimUi::windows() {
  std::vector<SimWindow::View> views;
  for (const auto& w : live()) views.push_back(w->view());
  return views;
}

std::shared_ptr<SimWindow> SimUi::topVisible(const std::function<bool(const SimWindow::View&)>& match) {
  auto all = live();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    auto view = (*it)->view();
    if (view.visible && match(view)) return *it;
  }
  return nullptr;
}

std::optional<SimWindow::View> SimUi::find(const std::string& className) {
  auto w = topVisible([&](const auto& v) { return v.desc.className == className; });
  if (!w) return std::nullopt;
  return w->view();
}

bool SimUi::inputBlocked(bool injected) {
  // The stand-in's hooks see every event with code 0 (HC_ACTION).
  return topVisible([&](const auto& v) { return v.desc.blockInput && ui::swallowsInput(0, injected); }) != nullptr;
}

bool SimUi::pressKey(int vk, bool injected, ui::KeyState keys) {
  if (inputBlocked(injected)) return false;
  if (keys.ctrl && keys.alt && !keys.shift && vk == 'H')  // the system hands a hot key to its owner first
    if (auto t = tray(); t && t->hotKeyRegistered()) {
      t->hotKey();
      return true;
    }
  if (auto w = topVisible([](const auto& v) { return !v.desc.noActivate; }))
    w->deliver([vk, keys](ui::WindowModel& m, ui::IWindowOps& ops) {
      m.onKey(ops, vk, keys);
      if (keys.ctrl && vk >= 'A' && vk <= 'Z') m.onChar(ops, static_cast<char32_t>(vk - 'A' + 1));
    });
  return true;
}

bool SimUi::typeChar(char32_t c, bool injected) {
  if (inputBlocked(injected)) return false;
  if (auto w = topVisible([](const auto& v) { return !v.desc.noActivate; }))
    w->deliver([c](ui::WindowModel& m, ui::IWindowOps& ops) { m.onChar(ops, c); });
  return true;
}

bool SimUi::click(int x, int y, bool injected) {
  if (inputBlocked(injected)) return false;
  if (auto w = topVisible([&](const auto& v) { return v.rect.contains(x, y); })) {
    const auto at = w->view().client;
    if (w->closeBox().contains(x, y)) {
      w->deliver([](ui::WindowModel& m, ui::IWindowOps& ops) { m.onCloseRequest(ops); });
    } else if (at.contains(x, y)) {
      w->deliver([&](ui::WindowModel& m, ui::IWindowOps& ops) {
        m.onMouseMove(ops, x - at.left, y - at.top);
        m.onClick(ops, x - at.left, y - at.top);
      });
    }
  } else if (auto t = tray(); t && t->iconRect().contains(x, y)) {
    openTrayMenu(*t);
  }
  return true;
}

void SimUi::moveMouse(int x, int y) {
  if (auto w = topVisible([&](const auto& v) { return v.client.contains(x, y); })) {
    auto at = w->view().client;
    w->deliver([&](ui::WindowModel& m, ui::IWindowOps& ops) { m.onMouseMove(ops, x - at.left, y - at.top); });
  }
}

void SimUi::wheel(int x, int y, int notches) {
  if (auto w = topVisible([&](const auto& v) { return v.client.contains(x, y); })) {
    auto at = w->view().client;
    w->deliver([&](ui::WindowModel& m, ui::IWindowOps& ops) { m.onWheel(ops, x - at.left, y - at.top, notches); });
  }
}

void SimUi::drag(int fromX, int fromY, int toX, int toY) {
  auto w = topVisible([&](const auto& v) { return v.rect.contains(fromX, fromY); });
  if (!w) return;
  const auto view = w->view();
  const bool onCaption = view.desc.caption && fromY < view.client.top && !w->closeBox().contains(fromX, fromY);
  if (onCaption) w->moveBy(toX - fromX, toY - fromY);
}

void SimUi::setClipboard(std::string text) {
  std::lock_guard lock(mu_);
  clipboard_ = std::move(text);
}

void SimUi::requestClose(const std::string& className) {
  if (auto w = topVisible([&](const auto& v) { return v.desc.className == className; }))
    w->deliver([](ui::WindowModel& m, ui::IWindowOps& ops) { m.onCloseRequest(ops); });
}

void SimUi::paintOpenWindows(Image& picture, const Rect& area) {
  if (auto icon = trayIcon()) {
    ui::Canvas canvas(ui::Scale{1.0}, measurer_);
    ui::drawTrayIcon(canvas);  // drawn at 32 × 32; the taskbar's slot is smaller, so it is centred
    const int inset = (icon->width() - ui::kTrayIconSize) / 2;
    ui::rasterise(canvas.list(), picture, icon->left + inset - area.left, icon->top + inset - area.top);
  }
  for (const auto& view : windows())
    if (view.visible)
      ui::rasterise(view.list, picture, view.rect.left - area.left, view.rect.top - area.top, view.desc.alpha);
}

void SimUi::installAsScreenOverlay() {
  overlay_ = true;
  setScreenOverlay([this](Image& picture, const Rect& area) { paintOpenWindows(picture, area); });
}

std::unique_ptr<SimUi> makeUi(State state, double speed) { return std::make_unique<SimUi>(std::move(state), speed); }

}  // namespace tavelo::agente::sim
