#include "agente/ui/display_list.h"

namespace tavelo::agente::ui {

std::vector<std::string> textsOf(const DisplayList& list) {
  std::vector<std::string> texts;
  for (const auto& op : list)
    if (op.kind == DrawOp::Kind::text && op.font.face == kTextFace) texts.push_back(op.text);
  return texts;
}

}  // namespace tavelo::agente::ui
