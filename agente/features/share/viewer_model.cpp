#include "agente/features/share/viewer_model.h"
#include "agente/platform/image.h"

namespace tavelo::agente::features::share {

using namespace ui;

Rect fitFrame(int W, int H, int FW, int FH) {
  if (W <= 0 || H <= 0 || FW <= 0 || FH <= 0) return {};
  std::int64_t DW = W, DH = std::int64_t(W) * FH / FW;
  if (DH > H) {
    DW = std::int64_t(H) * FW / FH;
    DH = H;
  }
  const int left = int((W - DW) / 2), top = int((H - DH) / 2);
  return Rect{left, top, left + int(DW), top + int(DH)};
}

void FrameStore::put(std::shared_ptr<const Image> frame) {
  std::lock_guard lock(mu_);
  frame_ = std::move(frame);
}

std::shared_ptr<const Image> FrameStore::latest() const {
  std::lock_guard lock(mu_);
  return frame_;
}

void FrameStore::clear() { put(nullptr); }

void viewerLayout(Canvas& c, const std::shared_ptr<const Image>& frame, int W, int H) {
  if (W <= 0 || H <= 0) return;
  if (frame) {
    c.fillRect(0, 0, W, H, Color{0, 0, 0});
    if (Rect at = fitFrame(W, H, frame->width, frame->height); at.width() > 0) c.drawImage(frame, at);
    return;
  }
  c.fillRect(0, 0, W, H, colBg);
  c.iconBadge(W / 2, H / 2 - c.sc(50), c.sc(40), colBadge, colBlue, glyph::monitor, 30);
  c.drawText("Aguardando o professor", Rect{W / 2 - c.sc(400), H / 2 + c.sc(8), W / 2 + c.sc(400), H / 2 + c.sc(48)},
             c.fText(true, 22), colText, kCenter | kVCenter | kSingleLine);
  c.drawText("A janela do professor vai aparecer aqui em instantes.",
             Rect{W / 2 - c.sc(400), H / 2 + c.sc(50), W / 2 + c.sc(400), H / 2 + c.sc(82)}, c.fText(false, 14), colMuted,
             kCenter | kVCenter | kSingleLine);
}

void ViewerModel::onCommand(IWindowOps& ops, int command) {
  if (command == kViewerClose) ops.destroy();
  if (command == kViewerRepaint) ops.invalidate();
}

}  // namespace tavelo::agente::features::share
