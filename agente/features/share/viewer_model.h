#pragma once
// The shared-window viewer as a portable window: the latest frame fitted to the window with its
// aspect kept (black bands around it), or the waiting screen until the first frame arrives. Esc
// and the close command end it.
#include <memory>
#include <mutex>

#include "agente/platform/image.h"
#include "agente/ui/window_model.h"

namespace tavelo::agente::features::share {

// Commands posted to the viewer window.
inline constexpr int kViewerClose = 0x8000 + 2;
inline constexpr int kViewerRepaint = 0x8000 + 3;

// Where a FW × FH frame lands in a W × H client: as wide as the client, or as high when that
// would overflow, centred (integer arithmetic). Empty when a size is not positive.
Rect fitFrame(int width, int height, int frameWidth, int frameHeight);

// The latest decoded frame, shared by the channel reader (writer) and the viewer (painter).
class FrameStore {
 public:
  void put(std::shared_ptr<const Image> frame);
  std::shared_ptr<const Image> latest() const;
  void clear();

 private:
  mutable std::mutex mu_;
  std::shared_ptr<const Image> frame_;
};

// Draws the viewer's client: the frame when there is one, else the waiting screen.
void viewerLayout(ui::Canvas& canvas, const std::shared_ptr<const Image>& frame, int width, int height);

class ViewerModel final : public ui::WindowModel {
 public:
  explicit ViewerModel(std::shared_ptr<FrameStore> frames) : frames_(std::move(frames)) {}

  void onCreate(ui::IWindowOps& ops) override { ops.keepOnTop(); }
  void paint(ui::Canvas& canvas, int width, int height) override { viewerLayout(canvas, frames_->latest(), width, height); }
  void onKey(ui::IWindowOps& ops, int vk, ui::KeyState) override {
    if (vk == ui::kVkEscape) ops.destroy();
  }
  void onCommand(ui::IWindowOps& ops, int command) override;

 private:
  std::shared_ptr<FrameStore> frames_;
};

}  // namespace tavelo::agente::features::share
