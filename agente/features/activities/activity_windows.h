#pragma once
// The open activity windows, one per kind. Opening and closing run one at a time, in the order
// they were asked for, on one task of their own: an open racing a close never leaves a window
// without its owner, and the helper's reader never waits for a window.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "agente/features/activities/activity_form.h"

namespace tavelo::agente::features::activities {

class ActivityWindows {
 public:
  explicit ActivityWindows(ui::IUiSystem& ui);
  ~ActivityWindows();  // stops the task, which closes the windows still open

  // Each returns at once; the work runs in order on the windows' task.
  void open(ActivityForm form);
  void close(std::string kind);
  // Redraws the history of the open window of `kind`, raising it; `otherwise` runs when none is open.
  void refreshHistory(std::string kind, std::function<void()> otherwise);

  // On the windows' task (or in tests): the same, done now.
  void openNow(ActivityForm form);
  void closeNow(const std::string& kind);
  bool isOpen(const std::string& kind);

 private:
  void enqueue(std::function<void()> job);
  void run(std::stop_token stop);

  ui::IUiSystem& ui_;
  std::mutex mu_;  // guards the queue; never held while a job runs
  std::condition_variable_any cv_;
  std::deque<std::function<void()>> jobs_;
  // Only the windows' task touches these.
  std::map<std::string, std::shared_ptr<ui::IWindow>> open_;
  std::jthread task_;  // last: it starts once everything else exists
};

}  // namespace tavelo::agente::features::activities
