#include "agente/session/tray.h"

#include <algorithm>

#include "base/log.h"
#include "base/one_owner.h"

namespace tavelo::agente {

// The backend's side: it may outlive the tray by a moment (a click on its way), so it reaches
// the tray only while the tray says it is there.
class Tray::Model final : public ui::TrayModel {
 public:
  explicit Model(Tray& tray) : tray_(&tray) {}
  void detach() {
    std::lock_guard lock(mu_);
    tray_ = nullptr;
  }
  std::vector<ui::TrayMenuItem> menu() override {
    std::lock_guard lock(mu_);
    return tray_ ? tray_->menu() : std::vector<ui::TrayMenuItem>{};
  }
  void onChoice(int id) override {
    std::lock_guard lock(mu_);
    if (tray_) tray_->choose(id);
  }
  void onHotKey() override {
    std::lock_guard lock(mu_);
    if (tray_) tray_->hotKey();
  }
  void onIconAdded() override {
    std::lock_guard lock(mu_);
    if (tray_) tray_->iconAdded();
  }

 private:
  std::mutex mu_;
  Tray* tray_;
};

Tray::Tray(Helper& helper, TaskRunner& tasks) : helper_(helper), tasks_(tasks), model_(std::make_shared<Model>(*this)) {}

Tray::~Tray() {
  model_->detach();
  icon_.reset();
}

void Tray::addEntry(TraySection section, int id, std::string text, Action action) {
  std::lock_guard lock(mu_);
  addOwned(entries_, id, Entry{section, std::move(text), std::move(action)}, "item " + std::to_string(id) + " da bandeja");
}

void Tray::onHotKey(Action action) {
  std::lock_guard lock(mu_);
  if (hotKey_) throw DuplicateOwner("atalho da bandeja registrado duas vezes");
  hotKey_ = std::move(action);
}

void Tray::onIconAdded(Action action) {
  std::lock_guard lock(mu_);
  iconAdded_ = std::move(action);
}

void Tray::iconAdded() {
  Action action;
  {
    std::lock_guard lock(mu_);
    action = iconAdded_;
  }
  if (action) tasks_.start(std::move(action));
}

void Tray::start() {
  std::call_once(started_, [this] {
    icon_ = helper_.platform().ui.openTray({kTrayClass, kTrayTip}, model_);
    if (!icon_) logging::logf("icone da bandeja nao foi criado");
  });
}

std::vector<ui::TrayMenuItem> Tray::menu() const {
  std::vector<ui::TrayMenuItem> items{{kTrayStatusId, helper_.serviceConnected() ? kTrayConnected : kTrayDisconnected, true}};
  std::vector<std::pair<TraySection, ui::TrayMenuItem>> ordered;
  {
    std::lock_guard lock(mu_);
    for (const auto& [id, entry] : entries_) ordered.push_back({entry.section, {id, entry.text, false}});
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (i == 0 || ordered[i].first != ordered[i - 1].first) items.push_back({});  // separator
    items.push_back(ordered[i].second);
  }
  return items;
}

void Tray::choose(int id) {
  Action action;
  {
    std::lock_guard lock(mu_);
    if (auto it = entries_.find(id); it != entries_.end()) action = it->second.action;
  }
  if (action) tasks_.start(std::move(action));
}

void Tray::hotKey() {
  Action action;
  {
    std::lock_guard lock(mu_);
    action = hotKey_;
  }
  if (action) tasks_.start(std::move(action));
}

}  // namespace tavelo::agente
