#include "agente/session/toast.h"
#include "agente/platform/image.h"

#include <algorithm>

namespace tavelo::agente::ui {

namespace {

constexpr int kHideTimer = 1;
constexpr std::chrono::milliseconds kShownFor{5500};
constexpr std::chrono::seconds kCreateLimit{10};

}  // namespace

void toastLayout(Canvas& c, const ToastContent& t) {
  const int W = c.sc(kToastWidth), H = c.sc(kToastHeight);
  const bool bar = t.progress >= 0;
  c.card(0, 0, W, H, c.sc(14), colCard, colBorder);
  c.fillRR(c.sc(1), c.sc(14), c.sc(6), H - c.sc(14), c.sc(2), t.accent);
  c.iconBadge(c.sc(46), bar ? H / 2 - c.sc(4) : H / 2, c.sc(24), colBadge, t.accent, t.glyph, 20);
  c.drawText(t.title, Rect{c.sc(86), c.sc(16), W - c.sc(18), c.sc(40)}, c.fText(true, 15), colText,
             kSingleLine | kEndEllipsis);
  c.drawText(t.text, Rect{c.sc(86), c.sc(42), W - c.sc(18), H - c.sc(bar ? 30 : 14)}, c.fText(false, 12.5), colMuted,
             kWordBreak | kEndEllipsis);
  if (!bar) return;
  const int left = c.sc(86), right = W - c.sc(22), top = H - c.sc(24), bottom = H - c.sc(18);
  c.fillRR(left, top, right, bottom, c.sc(3), colTrack);
  const int fill = t.progress * (right - left) / 100;
  if (fill > c.sc(6)) c.fillRR(left, top, left + fill, bottom, c.sc(3), t.accent);
}

class Toast::Model final : public WindowModel {
 public:
  Model(std::shared_ptr<Shared> shared, IUiSystem& ui, TaskRunner& tasks)
      : shared_(std::move(shared)), ui_(ui), tasks_(tasks) {}

  void paint(Canvas& canvas, int, int) override { toastLayout(canvas, copy()); }

  void onCommand(IWindowOps& ops, int command) override {
    if (command == kToastShow) show(ops);
    else if (command == kToastHide) hide(ops);
    else if (command == kToastProgress) ops.invalidate();
    else if (command == kToastEnd) ops.destroy();
  }

  void onTimer(IWindowOps& ops, int) override { hide(ops); }

  void onClick(IWindowOps& ops, int, int) override {
    std::function<void()> action;
    {
      std::lock_guard lock(shared_->mu);
      action = shared_->content.action;
    }
    hide(ops);
    // On a task, so it never stalls the window; the helper's end waits for it.
    if (action) tasks_.start([action = std::move(action)](std::stop_token) { action(); });
  }

  void onCloseRequest(IWindowOps& ops) override { hide(ops); }

 private:
  ToastContent copy() {
    std::lock_guard lock(shared_->mu);
    return shared_->content;
  }

  void show(IWindowOps& ops) {
    const Scale s{ui_.uiScale()};
    const Rect area = ui_.workArea();
    const int w = s(kToastWidth), h = s(kToastHeight);
    const int x = area.right - w - s(16), y = area.bottom - h - s(16);
    ops.showAt(Rect{x, y, x + w, y + h});
    ops.invalidate();
    ops.killTimer(kHideTimer);
    if (!copy().sticky) ops.setTimer(kHideTimer, kShownFor);
  }

  static void hide(IWindowOps& ops) {
    ops.killTimer(kHideTimer);
    ops.hide();
  }

  std::shared_ptr<Shared> shared_;
  IUiSystem& ui_;
  TaskRunner& tasks_;
};

Toast::Toast(IUiSystem& ui, TaskRunner& tasks) : ui_(ui), tasks_(tasks), shared_(std::make_shared<Shared>()) {}

Toast::~Toast() {
  if (!window_) return;
  window_->post(kToastEnd);
  window_->waitClosed(kCreateLimit);
}

std::shared_ptr<IWindow> Toast::window() {
  std::call_once(started_, [this] {
    const Scale s{ui_.uiScale()};
    WindowSpec desc;
    desc.className = kToastClass;
    desc.title = "Tavelo";
    desc.rect = Rect{0, 0, s(kToastWidth), s(kToastHeight)};
    desc.visible = false;
    desc.noActivate = true;
    desc.alpha = 244;
    desc.regionRadius = s(28);
    auto window = ui_.open(desc, std::make_shared<Model>(shared_, ui_, tasks_));
    if (window->waitReady(kCreateLimit)) window_ = std::move(window);
  });
  return window_;
}

void Toast::show(char32_t glyph, Color accent, std::string title, std::string text) {
  set(ToastContent{glyph, accent, std::move(title), std::move(text), -1, false, {}});
}

void Toast::set(ToastContent content, int message) {
  {
    std::lock_guard lock(shared_->mu);
    shared_->content = std::move(content);
  }
  if (auto w = window()) w->post(message);
}

void Toast::updateProgress(int percent) {
  {
    std::lock_guard lock(shared_->mu);
    if (shared_->content.progress < 0) return;
    shared_->content.progress = std::clamp(percent, 0, 100);
  }
  if (auto w = window()) w->post(kToastProgress);
}

}  // namespace tavelo::agente::ui
