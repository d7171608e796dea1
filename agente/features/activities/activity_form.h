#pragma once
// The students' activity windows (roll call, poll, chat) from one description: a text at the
// top, an optional read-only history, text fields and buttons. The model edits its fields and
// scrolls its history itself, so the same window runs on Windows and on the stand-in.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "agente/platform/compat_names.h"
#include "agente/platform/image.h"
#include "agente/ui/scroll_text.h"
#include "agente/ui/text_field.h"
#include "agente/ui/ui_system.h"

namespace tavelo::agente::features::activities {

inline constexpr const char* kActivityWindowClass = compat::kActivityWindowClass;
// Private messages to an activity window.
inline constexpr int kFormClose = 0x8000 + 40, kFormHistoryChanged = 0x8000 + 41;

struct FormField {
  std::string label;
  std::size_t max = 0;  // characters the field takes; 0 for no limit
};

struct ActivityForm {
  std::string kind;  // "ident", "enquete" or "chat": at most one window of each
  std::string title;
  std::string text;  // may be empty
  // The history box's content, read at every paint; none when there is no history box.
  std::function<std::string()> history;
  std::vector<FormField> fields;
  std::vector<std::string> buttons;
  bool column = false;     // buttons stacked at full width instead of one right-aligned row
  bool corner = false;     // at the bottom-right of the work area instead of centred
  bool takeFocus = false;  // forcefully to the foreground when opened
  // A button pressed (on the window's thread) with the fields' trimmed values; true closes.
  std::function<bool(std::size_t button, const std::vector<std::string>& values)> onButton;
};

// Where everything goes, in client pixels of the scaled window (the caption is the window
// system's, above the client area).
struct FormLayout {
  int width = 0, height = 0;
  Rect text, history;
  std::vector<Rect> labels, edits, buttons;
};

FormLayout layoutForm(const ActivityForm& form, ui::Scale scale, ui::ITextMeasurer& measurer);
// Where a window of the outer size `width` × `height` goes: at the work area's bottom-right
// corner (16 from its edges) or centred.
Rect placeForm(int width, int height, bool corner, const Rect& workArea, ui::Scale scale);

// The window procedure without OS types. The focus runs through the fields, then the buttons
// (Tab forward, Shift+Tab back); each field edits as the system's edit box does; Enter presses
// the focused button, or from a field the default button (the first of a row; a column has
// none); Space presses the focused button; the arrow and page keys and the wheel scroll the
// history; Esc and the caption's close box close the window.
class FormModel final : public ui::WindowModel {
 public:
  FormModel(ActivityForm form, FormLayout layout);

  void onCreate(ui::IWindowOps& ops) override;
  void paint(ui::Canvas& canvas, int width, int height) override;
  void onKey(ui::IWindowOps& ops, int vk, ui::KeyState keys) override;
  void onChar(ui::IWindowOps& ops, char32_t c) override;
  void onMouseMove(ui::IWindowOps& ops, int x, int y) override;
  void onClick(ui::IWindowOps& ops, int x, int y) override;
  void onWheel(ui::IWindowOps& ops, int x, int y, int notches) override;
  void onCommand(ui::IWindowOps& ops, int command) override;
  bool handCursorAt(int x, int y) override;

 private:
  int focusCount() const { return static_cast<int>(fields_.size() + form_.buttons.size()); }
  int focusedField() const;   // -1 when the focus is on no field
  int focusedButton() const;  // -1 when the focus is on no button
  bool scrollHistory(int vk);
  void press(ui::IWindowOps& ops, std::size_t button);

  const ActivityForm form_;
  const FormLayout layout_;
  std::vector<ui::TextField> fields_;
  ui::ScrollText history_;
  int focus_ = -1;  // fields first, then buttons; -1 for none
  int hover_ = -1;  // button under the pointer
};

}  // namespace tavelo::agente::features::activities
