#include "agente/platform/sim/sim_ui_window.h"

#include <future>

#include "agente/platform/image.h"
#include "agente/ui/caption.h"

namespace tavelo::agente::sim {

SimWindow::SimWindow(ui::WindowSpec desc, std::shared_ptr<ui::WindowModel> model, ui::Scale scale,
                     ui::ITextMeasurer& measurer, double speed, Hooks hooks)
    : spec_(std::move(desc)), model_(std::move(model)), scale_(scale), measurer_(measurer), speed_(speed),
      hooks_(std::move(hooks)), rect_(spec_.rect) {}

SimWindow::~SimWindow() {
  // The running thread holds the window alive, so by now the loop has ended; the last owner
  // may be that thread itself, in its very last step.
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id())
    thread_.detach();
  else
    thread_.join();
}

void SimWindow::start() {
  thread_ = std::thread([self = shared_from_this()]() mutable {
    self->loop();
    self.reset();  // may destroy the window: nothing of it is touched after this
  });
}

void SimWindow::end() {
  enqueue([this] { destroyed_ = true; });
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool SimWindow::waitReady(std::chrono::milliseconds limit) {
  std::unique_lock lock(mu_);
  return cv_.wait_for(lock, limit, [&] { return ready_; });
}

void SimWindow::post(int command) {
  enqueue([this, command] { model_->onCommand(*this, command); });
}

bool SimWindow::waitClosed(std::chrono::milliseconds limit) {
  std::unique_lock lock(mu_);
  return cv_.wait_for(lock, limit, [&] { return closed_; });
}

bool SimWindow::deliver(std::function<void(ui::WindowModel&, ui::IWindowOps&)> event, std::chrono::milliseconds limit) {
  auto done = std::make_shared<std::promise<void>>();
  auto ran = done->get_future();
  enqueue([this, event = std::move(event), done] {
    event(*model_, *this);
    done->set_value();
  });
  return ran.wait_for(limit) == std::future_status::ready;
}

int SimWindow::captionHeight() const { return spec_.caption ? ui::captionLayout(scale_, rect_.width()).height : 0; }

SimWindow::View SimWindow::view() const {
  std::lock_guard lock(mu_);
  const Rect client{rect_.left, rect_.top + captionHeight(), rect_.right, rect_.bottom};
  return View{spec_, rect_, client, visible_, closed_, list_};
}

Rect SimWindow::closeBox() const {
  std::lock_guard lock(mu_);
  if (!spec_.caption) return Rect{};
  const Rect box = ui::captionLayout(scale_, rect_.width()).closeBox;
  return Rect{rect_.left + box.left, rect_.top + box.top, rect_.left + box.right, rect_.top + box.bottom};
}

void SimWindow::moveBy(int dx, int dy) {
  std::lock_guard lock(mu_);
  rect_ = Rect{rect_.left + dx, rect_.top + dy, rect_.right + dx, rect_.bottom + dy};
}

void SimWindow::enqueue(Event event) {
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
    events_.push_back(std::move(event));
  }
  cv_.notify_all();
}

void SimWindow::loop() {
  model_->onCreate(*this);
  {
    std::lock_guard lock(mu_);
    ready_ = true;
    visible_ = spec_.visible;
    announceShown_ = spec_.visible;
  }
  cv_.notify_all();
  repaint();
  std::unique_lock lock(mu_);
  while (runNext(lock)) {
  }
  lock.unlock();
  model_->onDestroy();
  {
    std::lock_guard guard(mu_);
    visible_ = false;
  }
  // Journaled before anyone waiting for the close may go on and tear the system down.
  if (hooks_.closed) hooks_.closed(*this);
  {
    std::lock_guard guard(mu_);
    closed_ = true;
    events_.clear();
  }
  cv_.notify_all();
}

bool SimWindow::runNext(std::unique_lock<std::mutex>& lock) {
  auto next = Clock::time_point::max();
  for (const auto& [id, timer] : timers_) next = std::min(next, timer.due);
  cv_.wait_until(lock, next, [&] { return !events_.empty(); });
  if (!events_.empty()) {
    auto event = std::move(events_.front());
    events_.pop_front();
    lock.unlock();
    event();
    lock.lock();
  } else {
    fireDueTimers(lock);
  }
  if (destroyed_) return false;
  if (dirty_) {
    lock.unlock();
    repaint();
    lock.lock();
  }
  return true;
}

void SimWindow::fireDueTimers(std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  const auto now = Clock::now();
  std::vector<int> due;
  for (const auto& [id, timer] : timers_)
    if (timer.due <= now) due.push_back(id);
  for (int id : due) {
    auto it = timers_.find(id);
    if (it == timers_.end() || destroyed_) continue;  // an earlier timer killed it
    it->second.due = now + it->second.period;
    model_->onTimer(*this, id);
  }
  lock.lock();
}

void SimWindow::repaint() {
  dirty_ = false;
  int width, height, caption;
  {
    std::lock_guard lock(mu_);
    caption = captionHeight();
    width = rect_.width();
    height = rect_.height() - caption;
  }
  ui::Canvas canvas(scale_, measurer_);
  model_->paint(canvas, width, height);
  // No system draws a caption here: the kit's goes on top, and the client's picture below it.
  ui::Canvas frame(scale_, measurer_);
  if (spec_.caption) ui::paintCaption(frame, spec_.title, width);
  ui::DisplayList list = frame.take();
  for (ui::DrawOp& op : canvas.take()) {
    op.box = Rect{op.box.left, op.box.top + caption, op.box.right, op.box.bottom + caption};
    list.push_back(std::move(op));
  }
  bool announce;
  {
    std::lock_guard lock(mu_);
    list_ = std::move(list);
    announce = announceShown_ && visible_;
    announceShown_ = false;
  }
  if (announce && hooks_.shown) hooks_.shown(*this);
}

void SimWindow::setTimer(int id, std::chrono::milliseconds period) {
  auto scaled = std::chrono::duration_cast<Clock::duration>(period / speed_);
  timers_[id] = Timer{scaled, Clock::now() + scaled};
}

void SimWindow::killTimer(int id) { timers_.erase(id); }

void SimWindow::showAt(const Rect& at) {
  std::lock_guard lock(mu_);
  rect_ = at;
  visible_ = true;
  announceShown_ = true;
  dirty_ = true;
}

void SimWindow::hide() {
  {
    std::lock_guard lock(mu_);
    if (!visible_) return;
    visible_ = false;
  }
  if (hooks_.hidden) hooks_.hidden(*this);
}

}  // namespace tavelo::agente::sim
