#pragma once
// Pushed lists are taken in the order they arrived, and only the newest one waiting: each push is
// the whole list, so a list that two quick saves overtook must never be put in force after them.
// One task at a time takes the lists; pushes that arrive meanwhile replace the waiting one.
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

namespace tavelo::agente::features::schedules {

struct PushedList {
  std::string text;
  std::time_t receivedAt = 0;
};

class NewestList {
 public:
  // Keeps `list` as the one waiting; true when the caller is to start the task that takes them.
  bool offer(PushedList list);
  // The list waiting, if any; with none, the taking task ends (the next offer starts another).
  std::optional<PushedList> take();

 private:
  std::mutex mu_;
  std::optional<PushedList> waiting_;
  bool taking_ = false;
};

}  // namespace tavelo::agente::features::schedules
