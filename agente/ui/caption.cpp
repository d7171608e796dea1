#include "agente/ui/caption.h"
#include "agente/platform/image.h"

namespace tavelo::agente::ui {

namespace {

constexpr int kHeight = 30;  // design length
constexpr Color kBar{229, 231, 235}, kInk{17, 24, 39};

}  // namespace

CaptionLayout captionLayout(Scale s, int width) {
  const int h = s(kHeight);
  return CaptionLayout{h, Rect{width - s(46), 0, width, h}};
}

void paintCaption(Canvas& c, std::string_view title, int width) {
  const CaptionLayout l = captionLayout(c.scale(), width);
  c.fillRect(0, 0, width, l.height, kBar);
  c.drawText(title, Rect{c.sc(10), 0, l.closeBox.left, l.height}, c.fText(false, 12), kInk,
             kVCenter | kSingleLine | kEndEllipsis);
  c.drawText("\xC3\x97", l.closeBox, c.fText(false, 16), kInk, kCenter | kVCenter | kSingleLine);  // ×
}

}  // namespace tavelo::agente::ui
