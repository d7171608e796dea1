#include "agente/features/notices/notice.h"

#include <algorithm>
#include <cstdio>

#include "agente/platform/image.h"
#include "base/utf8.h"

namespace tavelo::agente::features::notices {

using namespace ui;

namespace {

constexpr int kCountdownTimer = 1, kTopTimer = 2, kExpireTimer = 3;
constexpr std::size_t kLongText = 320;  // code points; longer texts get the smaller font
constexpr std::chrono::seconds kCreateLimit{5};
// How long a notice asked to close (by a newer one or the helper's end) may take to go.
constexpr std::chrono::seconds kCloseLimit{5};

std::string contentOf(const NoticeView& v) {
  if (!v.countdown) return v.text;
  return v.text + "\n\nFecham em " + std::to_string(v.remain) + " s";
}

class NoticeModel final : public WindowModel {
 public:
  NoticeModel(std::string text, int seconds) {
    view_.text = std::move(text);
    view_.countdown = seconds > 0;
    view_.remain = seconds;
  }

  bool cancelled() const { return cancelled_; }  // read after the window thread ended

  void onCreate(IWindowOps& ops) override {
    if (view_.countdown) ops.setTimer(kCountdownTimer, std::chrono::seconds(1));
    ops.setTimer(kTopTimer, std::chrono::milliseconds(250));
    if (!view_.countdown) ops.setTimer(kExpireTimer, std::chrono::minutes(1));
    ops.keepOnTop();
  }

  void paint(Canvas& canvas, int width, int height) override { btn_ = noticeLayout(canvas, view_, width, height); }

  void onKey(IWindowOps& ops, int vk, KeyState) override {
    if (view_.countdown) return;  // a stray key must not decide a countdown
    if (vk == kVkReturn || vk == kVkEscape || vk == kVkSpace) ops.destroy();
  }

  void onTimer(IWindowOps& ops, int id) override {
    if (id == kExpireTimer) return ops.destroy();
    if (id == kTopTimer) return ops.keepOnTop();
    if (--view_.remain > 0) return ops.invalidate();
    ops.killTimer(kCountdownTimer);
    ops.killTimer(kTopTimer);
    ops.destroy();
  }

  void onMouseMove(IWindowOps& ops, int x, int y) override {
    const bool hover = btn_.contains(x, y);
    if (hover == view_.hover) return;
    view_.hover = hover;
    ops.invalidate();
  }

  void onClick(IWindowOps& ops, int x, int y) override {
    if (!btn_.contains(x, y)) return;
    if (view_.countdown) cancelled_ = true;
    ops.destroy();
  }

  void onCommand(IWindowOps& ops, int command) override {
    if (command == kNoticeClose) ops.destroy();
  }

  bool handCursorAt(int x, int y) override { return btn_.contains(x, y); }

 private:
  NoticeView view_;
  Rect btn_;
  bool cancelled_ = false;
};

}  // namespace

Rect noticeLayout(Canvas& c, const NoticeView& v, int W, int H) {
  const std::string content = contentOf(v);
  const Font body = c.fText(false, countCodePoints(content) > kLongText ? 22 : 30);
  const int cw = std::min(W * 86 / 100, c.sc(860)), p = c.sc(52);
  const int th = std::min(c.measureText(content, cw - 2 * p, body, kCenter | kWordBreak), H * 52 / 100 - p);
  const int ch = 2 * p + c.sc(72) + c.sc(26) + th + c.sc(40) + c.sc(54);
  const int x0 = (W - cw) / 2, y0 = (H - ch) / 2;
  c.fillRect(0, 0, W, H, colBg);
  c.card(x0, y0, x0 + cw, y0 + ch, c.sc(22), colCard, colBorder);
  const int ix = x0 + p, iy = y0 + p, ir = x0 + cw - p, ib = y0 + ch - p;
  c.iconBadge(ix + c.sc(34), iy + c.sc(34), c.sc(34), colBadge, colBlue, glyph::message, 28);
  c.drawText("AVISO DO PROFESSOR", Rect{ix + c.sc(86), iy + c.sc(6), ir, iy + c.sc(66)}, c.fText(true, 13), colBlue,
             kVCenter | kSingleLine);
  const int textTop = iy + c.sc(72) + c.sc(26);
  c.drawText(content, Rect{ix, textTop, ir, textTop + th}, body, colText, kCenter | kWordBreak | kEndEllipsis);
  const Rect btn{ir - c.sc(200), ib - c.sc(54), ir, ib};
  c.fillRR(btn.left, btn.top, btn.right, btn.bottom, c.sc(12), v.hover ? colBlue : colBlueDark);
  c.drawText(v.countdown ? "Cancelar" : "Entendi", btn, c.fText(true, 17), colText, kCenter | kVCenter | kSingleLine);
  const char* hint = v.countdown ? "Sem resposta, as janelas fecham sozinhas."
                                 : "Enter ou Esc para fechar (some sozinho em 1 min)";
  c.drawText(hint, Rect{ix, ib - c.sc(54), ir - c.sc(200) - c.sc(16), ib}, c.fText(false, 13), colMuted,
             kVCenter | kSingleLine);
  return btn;
}

struct Notices::Shared {
  explicit Shared(IUiSystem& ui) : ui(ui) {}
  IUiSystem& ui;
  std::mutex oneAtATime;  // held by a notice for its window's whole life
  std::mutex mu;          // guards current
  std::shared_ptr<IWindow> current;

  // Runs one notice to its end on the calling thread; false when its window never existed or
  // `stop` came first. A stop closes the window.
  bool run(const std::shared_ptr<NoticeModel>& model, std::stop_token stop) {
    std::lock_guard one(oneAtATime);
    if (stop.stop_requested()) return false;
    WindowSpec desc;
    desc.className = kNoticeClass;
    desc.title = "Aviso do professor";
    desc.rect = ui.primaryScreen();
    desc.alpha = 246;
    auto window = ui.open(desc, model);
    if (!window->waitReady(kCreateLimit)) return false;
    {
      std::lock_guard lock(mu);
      current = window;
    }
    {
      std::stop_callback closeOnStop(stop, [&window] { window->post(kNoticeClose); });
      while (!window->waitClosed(std::chrono::seconds(1)) && !stop.stop_requested()) {
      }
      if (stop.stop_requested()) window->waitClosed(kCloseLimit);
    }
    std::lock_guard lock(mu);
    if (current == window) current.reset();
    return true;
  }
};

Notices::Notices(IUiSystem& ui, TaskRunner& tasks) : shared_(std::make_shared<Shared>(ui)), tasks_(tasks) {}

void Notices::closeCurrent() {
  std::lock_guard lock(shared_->mu);
  if (shared_->current) shared_->current->post(kNoticeClose);
}

void Notices::show(std::string text) {
  closeCurrent();
  auto model = std::make_shared<NoticeModel>(std::move(text), 0);
  tasks_.start([shared = shared_, model](std::stop_token stop) { shared->run(model, stop); });
}

bool Notices::countdownCancel(std::string text, int seconds, std::stop_token stop) {
  closeCurrent();
  auto model = std::make_shared<NoticeModel>(std::move(text), std::max(seconds, 1));
  return shared_->run(model, stop) && !stop.stop_requested() && model->cancelled();
}

}  // namespace tavelo::agente::features::notices
