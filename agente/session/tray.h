#pragma once
// The session's notification-area icon, shared by every capability as the toast is: each adds
// its own menu entries (help, files, the release password) and the hot key's action; the menu
// opens with a greyed line that tells whether the teacher's console is reachable. Every action
// runs on a task of its own, so the icon answers while a dialog or an upload is open.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "agente/platform/compat_names.h"
#include "agente/session/helper.h"
#include "agente/session/task_runner.h"
#include "agente/ui/ui_system.h"

namespace tavelo::agente {

inline constexpr const char* kTrayClass = compat::kTrayWindowClass;
inline constexpr const char* kTrayTip = "Tavelo · clique para pedir ajuda ou enviar arquivos";
inline constexpr int kTrayStatusId = 9;
inline constexpr const char* kTrayConnected = "Tavelo · conectado ao professor";
inline constexpr const char* kTrayDisconnected = "Tavelo · sem conexão com o professor";

// The menu's sections, top to bottom, a separator between each.
enum class TraySection { teacher, folders, settings };

class Tray {
 public:
  using Action = std::function<void(std::stop_token)>;

  // Actions run on `tasks`, which must outlive this tray.
  Tray(Helper& helper, TaskRunner& tasks);
  ~Tray();  // removes the icon: no choice reaches `tasks` afterwards
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  // One capability owns an identifier: a second entry with it throws DuplicateOwner.
  void addEntry(TraySection section, int id, std::string text, Action action);
  void onHotKey(Action action);
  // Shows the icon (once; later calls do nothing).
  void start();
  // Runs on a task once the icon is in the notification area (the icon's promotion).
  void onIconAdded(Action action);

  // What the menu shows now, in order (the status line first).
  std::vector<ui::TrayMenuItem> menu() const;
  void choose(int id);
  void hotKey();

 private:
  void iconAdded();
  struct Entry {
    TraySection section;
    std::string text;
    Action action;
  };
  class Model;

  Helper& helper_;
  TaskRunner& tasks_;
  mutable std::mutex mu_;
  std::map<int, Entry> entries_;  // by identifier
  Action hotKey_;
  Action iconAdded_;
  std::shared_ptr<Model> model_;
  std::once_flag started_;
  std::shared_ptr<ui::ITray> icon_;  // set once, under started_
};

}  // namespace tavelo::agente
