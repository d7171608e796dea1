#include "agente/features/block/block_screen.h"
#include "agente/platform/image.h"

namespace tavelo::agente::features::block {

using namespace ui;

namespace {

constexpr std::chrono::seconds kWaitLimit{3};
constexpr int kTopTimer = 1;
constexpr std::chrono::milliseconds kTopEvery{500};

class BlockModel final : public WindowModel {
 public:
  BlockModel(Rect virtualScreen, Rect primary) : virtual_(virtualScreen), primary_(primary) {}

  void onCreate(IWindowOps& ops) override {
    ops.setTimer(kTopTimer, kTopEvery);
    ops.keepOnTop();
  }
  void paint(Canvas& canvas, int, int) override { blockLayout(canvas, virtual_, primary_); }
  void onTimer(IWindowOps& ops, int) override { ops.keepOnTop(); }  // push away windows that made themselves topmost
  void onCommand(IWindowOps& ops, int command) override {
    if (command == kBlockClose) ops.destroy();
  }
  void onCloseRequest(IWindowOps&) override {}  // Alt+F4 does nothing

 private:
  Rect virtual_, primary_;
};

}  // namespace

void blockLayout(Canvas& c, const Rect& virtualScreen, const Rect& primary) {
  c.fillRect(0, 0, virtualScreen.width(), virtualScreen.height(), colBg);
  const int cx = primary.left + primary.width() / 2 - virtualScreen.left;
  const int cy = primary.top + primary.height() / 2 - virtualScreen.top;
  const auto s = [&](int l) { return c.sc(l); };
  c.iconBadge(cx, cy - s(96), s(70), colBadge, colBlue, glyph::lock, 54);
  c.drawText("Tela bloqueada", Rect{cx - s(500), cy - s(8), cx + s(500), cy + s(56)}, c.fText(true, 40), colText,
             kCenter | kSingleLine);
  c.drawText("O professor bloqueou os computadores por um momento.", Rect{cx - s(520), cy + s(66), cx + s(520), cy + s(106)},
             c.fText(false, 20), colMuted, kCenter | kSingleLine);
  c.drawText("Aguarde as instruções.", Rect{cx - s(520), cy + s(104), cx + s(520), cy + s(144)}, c.fText(false, 20),
             colMuted, kCenter | kSingleLine);
}

BlockScreen::~BlockScreen() {
  std::lock_guard lock(mu_);
  if (window_) window_->post(kBlockClose);  // never leave input blocked behind us
}

void BlockScreen::setObserver(Observer observer) {
  std::lock_guard lock(mu_);
  observer_ = std::move(observer);
}

void BlockScreen::setBlocked(bool on) {
  Observer observer;
  {
    std::lock_guard lock(mu_);
    if (on == blocked_) return;
    if (on) {
      const Rect area = ui_.virtualScreen();
      WindowSpec desc;
      desc.className = kBlockClass;
      desc.title = "Tavelo";
      desc.rect = area;
      desc.hideCursor = true;
      desc.blockInput = true;
      window_ = ui_.open(desc, std::make_shared<BlockModel>(area, ui_.primaryScreen()));
      window_->waitReady(kWaitLimit);
    } else if (window_) {
      // Posted commands wait for a window still being created, so this close always lands.
      window_->post(kBlockClose);
      window_->waitClosed(kWaitLimit);
      window_.reset();
    }
    blocked_ = on;
    observer = observer_;
  }
  if (observer) observer(on);
}

bool BlockScreen::isBlocked() {
  std::lock_guard lock(mu_);
  return blocked_;
}

}  // namespace tavelo::agente::features::block
