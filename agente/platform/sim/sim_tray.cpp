#include "agente/platform/sim/sim_tray.h"

#include "agente/platform/image.h"
#include "agente/ui/palette.h"

namespace tavelo::agente::sim {

namespace {

constexpr int kMenuWidth = 340, kItemHeight = 28, kSeparatorHeight = 9, kPad = 4;  // design lengths

int rowHeight(ui::Scale scale, const ui::TrayMenuItem& row) {
  return scale(row.id == 0 ? kSeparatorHeight : kItemHeight);
}

// The menu window: rows top to bottom; a click on an item that is not greyed chooses it, a click
// anywhere else or Esc closes the menu without a choice.
class TrayMenuModel final : public ui::WindowModel {
 public:
  TrayMenuModel(std::vector<ui::TrayMenuItem> rows, std::function<void(int)> chosen)
      : rows_(std::move(rows)), chosen_(std::move(chosen)) {}

  void paint(ui::Canvas& canvas, int width, int height) override {
    canvas.card(0, 0, width, height, 0, ui::colCard, ui::colBorder);
    int y = canvas.sc(kPad);
    for (const auto& row : rows_) {
      const int h = rowHeight(canvas.scale(), row);
      if (row.id == 0) {
        canvas.fillRect(canvas.sc(8), y + h / 2, width - canvas.sc(8), y + h / 2 + 1, ui::colBorder);
      } else {
        canvas.drawText(row.text, Rect{canvas.sc(12), y, width - canvas.sc(12), y + h}, canvas.fText(false, 13),
                        row.greyed ? ui::colMuted : ui::colText, ui::kVCenter | ui::kSingleLine | ui::kEndEllipsis);
      }
      y += h;
    }
  }

  void onClick(ui::IWindowOps& ops, int /*x*/, int y) override {
    int top = scale_(kPad);
    for (const auto& row : rows_) {
      const int h = rowHeight(scale_, row);
      if (y >= top && y < top + h && row.id != 0 && !row.greyed) {
        chosen_(row.id);
        break;
      }
      top += h;
    }
    ops.destroy();
  }
  void onKey(ui::IWindowOps& ops, int vk, ui::KeyState) override {
    if (vk == ui::kVkEscape) ops.destroy();
  }
  void onCreate(ui::IWindowOps&) override {}
  void setScale(ui::Scale scale) { scale_ = scale; }

 private:
  std::vector<ui::TrayMenuItem> rows_;
  std::function<void(int)> chosen_;
  ui::Scale scale_{1.0};
};

}  // namespace

Rect trayMenuRect(ui::Scale scale, const Rect& icon, const std::vector<ui::TrayMenuItem>& rows) {
  int height = 2 * scale(kPad);
  for (const auto& row : rows) height += rowHeight(scale, row);
  return Rect{icon.right - scale(kMenuWidth), icon.top - height, icon.right, icon.top};
}

SimTray::SimTray(State state, ui::TrayDesc desc, std::shared_ptr<ui::TrayModel> model, Rect icon, bool hotKey)
    : state_(std::move(state)), desc_(std::move(desc)), model_(std::move(model)), icon_(icon), hotKey_(hotKey) {}

SimTray::~SimTray() { log({{"acao", "removido"}}); }

void SimTray::log(const json::OrderedJson& fields) { state_->journal().append("bandeja", fields); }

void SimTray::add(bool first) {
  log({{"acao", "icone"}, {"cls", desc_.className}, {"dica", desc_.tip}, {"x", (icon_.left + icon_.right) / 2},
       {"y", (icon_.top + icon_.bottom) / 2}, {"atalho", hotKey_}});
  if (!first) return;
  std::lock_guard lock(mu_);
  model_->onIconAdded();
}

std::shared_ptr<ui::WindowModel> SimTray::openMenu(ui::Scale scale, Rect& at) {
  std::vector<ui::TrayMenuItem> rows;
  {
    std::lock_guard lock(mu_);
    rows = model_->menu();
  }
  at = trayMenuRect(scale, icon_, rows);
  auto items = json::OrderedJson::array();
  int y = at.top + scale(kPad);
  for (const auto& row : rows) {
    const int h = rowHeight(scale, row);
    items.push_back({{"id", row.id}, {"texto", row.text}, {"cinza", row.greyed}, {"x", (at.left + at.right) / 2},
                     {"y", y + h / 2}});
    y += h;
  }
  log({{"acao", "menu"}, {"itens", items}});
  std::weak_ptr<SimTray> self = weak_from_this();
  auto menu = std::make_shared<TrayMenuModel>(std::move(rows), [self](int id) {
    if (auto tray = self.lock()) tray->choose(id);
  });
  menu->setScale(scale);
  return menu;
}

void SimTray::choose(int id) {
  log({{"acao", "escolha"}, {"id", id}});
  std::lock_guard lock(mu_);
  model_->onChoice(id);
}

void SimTray::hotKey() {
  log({{"acao", "atalho"}});
  std::lock_guard lock(mu_);
  model_->onHotKey();
}

}  // namespace tavelo::agente::sim
