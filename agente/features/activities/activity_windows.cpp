#include "agente/features/activities/activity_windows.h"

#include "agente/platform/image.h"
#include "base/log.h"

namespace tavelo::agente::features::activities {

namespace {
constexpr std::chrono::seconds kWindowLimit{5};
}  // namespace

ActivityWindows::ActivityWindows(ui::IUiSystem& ui) : ui_(ui), task_([this](std::stop_token stop) { run(stop); }) {}

ActivityWindows::~ActivityWindows() {
  task_.request_stop();
  task_.join();
}

void ActivityWindows::enqueue(std::function<void()> job) {
  {
    std::lock_guard lock(mu_);
    jobs_.push_back(std::move(job));
  }
  cv_.notify_one();
}

void ActivityWindows::run(std::stop_token stop) {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mu_);
      if (!cv_.wait(lock, stop, [&] { return !jobs_.empty(); })) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
  for (auto& [kind, window] : open_) window->post(kFormClose);  // the helper is going away
  open_.clear();
}

void ActivityWindows::open(ActivityForm form) {
  enqueue([this, form = std::move(form)]() mutable { openNow(std::move(form)); });
}

void ActivityWindows::close(std::string kind) {
  enqueue([this, kind = std::move(kind)] { closeNow(kind); });
}

void ActivityWindows::refreshHistory(std::string kind, std::function<void()> otherwise) {
  enqueue([this, kind = std::move(kind), otherwise = std::move(otherwise)] {
    if (isOpen(kind)) open_[kind]->post(kFormHistoryChanged);
    else otherwise();
  });
}

bool ActivityWindows::isOpen(const std::string& kind) {
  auto it = open_.find(kind);
  return it != open_.end() && !it->second->waitClosed(std::chrono::milliseconds(0));
}

void ActivityWindows::closeNow(const std::string& kind) {
  auto it = open_.find(kind);
  if (it == open_.end()) return;
  auto window = std::move(it->second);
  open_.erase(it);
  window->post(kFormClose);
  if (!window->waitClosed(kWindowLimit)) logging::logf("janela %s nao fechou a tempo", kind.c_str());
}

void ActivityWindows::openNow(ActivityForm form) {
  const std::string kind = form.kind;
  closeNow(kind);
  const ui::Scale scale{ui_.uiScale()};
  FormLayout layout = layoutForm(form, scale, ui_.measurer());
  ui::WindowSpec desc;
  desc.className = kActivityWindowClass;
  desc.title = form.title;
  desc.caption = true;  // moved and closed by the student like any window
  desc.taskbar = true;
  const Rect frame = ui_.outerFrame(desc, layout.width, layout.height);
  desc.rect = placeForm(frame.width(), frame.height(), form.corner, ui_.workArea(), scale);
  auto window = ui_.open(desc, std::make_shared<FormModel>(std::move(form), std::move(layout)));
  if (!window->waitReady(kWindowLimit)) logging::logf("janela %s nao abriu", kind.c_str());
  open_[kind] = std::move(window);
}

}  // namespace tavelo::agente::features::activities
