// The stand-in desktop's picture: a background, the student's windows with their title bars and
// a little of their content, and the taskbar with the windows' names and the clock. Drawn with
// the drawing kit and the stand-in's rasteriser, so its text is the same font as the agent's.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "agente/platform/image.h"
#include "agente/platform/screen.h"
#include "agente/platform/sim/sim_screen.h"
#include "agente/platform/top_windows.h"
#include "agente/ui/canvas.h"
#include "agente/ui/font_measurer.h"

namespace tavelo::agente::sim {

namespace {

using ui::Color;

constexpr int kTitleBar = 30, kCaptionButton = 40;
constexpr Color kFrame{96, 100, 112}, kInactiveBar{222, 224, 230}, kPage{255, 255, 255}, kPageText{32, 33, 36},
    kPageMuted{95, 99, 104}, kGrid{218, 220, 224}, kTaskbar{28, 30, 38}, kTaskButton{58, 62, 78};

constexpr std::array<std::string_view, 4> kShellClasses{"Shell_TrayWnd", "Shell_SecondaryTrayWnd", "Progman", "WorkerW"};

std::uint32_t fnv1a(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// A pleasant colour from eight bits of a hash each.
Color colourFrom(std::uint32_t bits, int floor) {
  auto channel = [&](int shift) { return std::uint8_t(floor + ((bits >> shift) & 0xFF) * (255 - floor) / 255); };
  return {channel(0), channel(8), channel(16)};
}

// A strong colour for a program's title bar, from its name.
Color accentOf(const DesktopWindow& w) {
  const Color c = colourFrom(fnv1a(w.facts.image), 0);
  return {std::uint8_t(30 + c.r / 2), std::uint8_t(40 + c.g / 2), std::uint8_t(60 + c.b / 2)};
}

void fillRows(Image& img, int y0, int y1, Color c) {
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (std::uint8_t* p = img.pixel(0, y); p < img.pixel(0, y) + std::size_t(img.width) * 4; p += 4)
      p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 255;
}

// Everything beneath the windows: the desktop picture where it covers the area, else the
// computer's own gradient.
void paintGradient(Image& img, const DesktopScene& scene) {
  const std::uint32_t h = fnv1a(scene.computerName);
  const Color top = colourFrom(h, 60), bottom = colourFrom(h * 2654435761u, 0);
  for (int y = 0; y < img.height; ++y) {
    auto blend = [&](std::uint8_t a, std::uint8_t b) { return std::uint8_t(a + (b - a) * y / std::max(1, img.height - 1)); };
    fillRows(img, y, y + 1, {blend(top.r, bottom.r), blend(top.g, bottom.g), blend(top.b, bottom.b)});
  }
}

void paintBackground(Image& img, const DesktopScene& scene, const Rect& area) {
  paintGradient(img, scene);
  if (!scene.wallpaper) return;
  const Image& picture = *scene.wallpaper;
  const int dx = area.left - scene.screen.left, dy = area.top - scene.screen.top;
  const int x0 = std::max(0, -dx), x1 = std::min(img.width, picture.width - dx);
  for (int y = std::max(0, -dy); y < std::min(img.height, picture.height - dy) && x0 < x1; ++y)
    std::memcpy(img.pixel(x0, y), picture.pixel(x0 + dx, y + dy), std::size_t(x1 - x0) * 4);
}

bool isShell(const WindowFacts& w) {
  return std::find(kShellClasses.begin(), kShellClasses.end(), w.className) != kShellClasses.end();
}
bool onScreen(const WindowFacts& w) { return w.visible && !w.cloaked && !isShell(w); }
bool onTaskbar(const WindowFacts& w) { return onScreen(w) && !w.owned && !w.toolWindow && !w.title.empty(); }

Rect placeOf(const DesktopWindow& w, const DesktopScene& scene, int index) {
  if (w.rect) return *w.rect;
  const Rect& s = scene.screen;
  const int left = s.left + 80 + 40 * index, top = s.top + 60 + 36 * index;
  return Rect{left, top, left + s.width() * 55 / 100, top + (s.height() - scene.taskbarHeight) * 60 / 100};
}

// Paragraphs one below the other from `top`, until the body is full.
void paragraphs(ui::Canvas& c, const std::vector<std::string>& lines, std::size_t from, Rect body, int top) {
  for (std::size_t i = from; i < lines.size() && top < body.bottom; ++i) {
    const ui::Font font = c.fText(false, 14);
    c.drawText(lines[i], Rect{body.left, top, body.right, body.bottom}, font, kPageText, ui::kWordBreak | ui::kEndEllipsis);
    top += c.measureText(lines[i], body.width(), font, ui::kWordBreak) + c.sc(8);
  }
}

void documentLook(ui::Canvas& c, const DesktopWindow& w, const Rect& body) {
  c.fillRect(body.left, body.top, body.right, body.bottom, kPage);
  const Rect page{body.left + c.sc(32), body.top + c.sc(20), body.right - c.sc(32), body.bottom - c.sc(8)};
  if (w.lines.empty()) return;
  c.drawText(w.lines[0], Rect{page.left, page.top, page.right, page.top + c.sc(30)}, c.fText(true, 18), kPageText,
             ui::kSingleLine | ui::kEndEllipsis);
  paragraphs(c, w.lines, 1, page, page.top + c.sc(40));
}

// The first line is the address, the second the page's heading.
void browserLook(ui::Canvas& c, const DesktopWindow& w, const Rect& body, Color accent) {
  c.fillRect(body.left, body.top, body.right, body.bottom, kPage);
  const int bar = body.top + c.sc(40);
  c.fillRect(body.left, body.top, body.right, bar, Color{241, 243, 244});
  c.fillRR(body.left + c.sc(12), body.top + c.sc(6), body.right - c.sc(12), bar - c.sc(7), c.sc(14), kPage);
  if (w.lines.empty()) return;
  c.drawText(w.lines[0], Rect{body.left + c.sc(28), body.top, body.right - c.sc(28), bar}, c.fText(false, 13), kPageMuted,
             ui::kVCenter | ui::kSingleLine | ui::kEndEllipsis);
  const int banner = bar + c.sc(64);
  c.fillRect(body.left, bar, body.right, banner, accent);
  if (w.lines.size() > 1)
    c.drawText(w.lines[1], Rect{body.left + c.sc(32), bar, body.right - c.sc(32), banner}, c.fText(true, 20), ui::colText,
               ui::kVCenter | ui::kSingleLine | ui::kEndEllipsis);
  paragraphs(c, w.lines, 2, Rect{body.left + c.sc(32), banner, body.right - c.sc(32), body.bottom - c.sc(8)}, banner + c.sc(20));
}

std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells(1);
  for (char ch : line) {
    if (ch == '\t') cells.emplace_back();
    else cells.back().push_back(ch);
  }
  return cells;
}

// A grid with column letters and row numbers; each line is a row, its cells split by tabs.
void sheetLook(ui::Canvas& c, const DesktopWindow& w, const Rect& body) {
  c.fillRect(body.left, body.top, body.right, body.bottom, kPage);
  const int rowH = c.sc(26), colW = c.sc(150), head = c.sc(44);
  c.fillRect(body.left, body.top, body.right, body.top + rowH, Color{243, 243, 243});
  c.fillRect(body.left, body.top, body.left + head, body.bottom, Color{243, 243, 243});
  const ui::Font small = c.fText(false, 12), cell = c.fText(false, 13), bold = c.fText(true, 13);
  for (int col = 0, x = body.left + head; x < body.right; ++col, x += colW) {
    c.fillRect(x, body.top, x + 1, body.bottom, kGrid);
    c.drawText(std::string(1, char('A' + col % 26)), Rect{x, body.top, x + colW, body.top + rowH}, small, kPageMuted,
               ui::kCenter | ui::kVCenter | ui::kSingleLine);
  }
  for (int row = 0, y = body.top + rowH; y < body.bottom; ++row, y += rowH) {
    c.fillRect(body.left, y, body.right, y + 1, kGrid);
    c.drawText(std::to_string(row + 1), Rect{body.left, y, body.left + head, y + rowH}, small, kPageMuted,
               ui::kCenter | ui::kVCenter | ui::kSingleLine);
    if (row >= int(w.lines.size())) continue;
    const auto cells = cellsOf(w.lines[std::size_t(row)]);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const int x = body.left + head + int(k) * colW;
      if (x >= body.right) break;
      c.drawText(cells[k], Rect{x + c.sc(6), y, std::min(x + colW, body.right) - c.sc(4), y + rowH}, row == 0 ? bold : cell,
                 kPageText, ui::kVCenter | ui::kSingleLine | ui::kEndEllipsis);
    }
  }
}

// A dark playfield with stars and the game's texts in bright colours, the first one large.
void gameLook(ui::Canvas& c, const DesktopWindow& w, const Rect& body) {
  c.fillRect(body.left, body.top, body.right, body.bottom, Color{12, 16, 40});
  std::uint32_t bits = fnv1a(w.facts.title) | 1;
  for (int i = 0; i < 40; ++i) {
    bits ^= bits << 13, bits ^= bits >> 17, bits ^= bits << 5;
    const int x = body.left + int(bits % std::uint32_t(std::max(1, body.width())));
    const int y = body.top + int((bits >> 12) % std::uint32_t(std::max(1, body.height())));
    c.fillCircle(x, y, 1 + int(bits >> 28) % 3, colourFrom(bits, 160));
  }
  constexpr std::array<Color, 3> kColours{Color{250, 204, 21}, Color{103, 232, 249}, Color{244, 114, 182}};
  int y = body.top + body.height() / 5;
  for (std::size_t i = 0; i < w.lines.size() && y < body.bottom; ++i) {
    const ui::Font font = c.fText(true, i == 0 ? 34 : 18);
    c.drawText(w.lines[i], Rect{body.left + c.sc(16), y, body.right - c.sc(16), body.bottom}, font, kColours[i % kColours.size()],
               ui::kCenter | ui::kSingleLine | ui::kEndEllipsis);
    y += c.measureText(w.lines[i], body.width(), font, ui::kSingleLine) + c.sc(14);
  }
}

void titleBar(ui::Canvas& c, const DesktopWindow& w, const Rect& r, Color accent) {
  const bool active = w.facts.foreground;
  const Color bar = active ? accent : kInactiveBar, text = active ? ui::colText : kPageText;
  const int bottom = r.top + 1 + c.sc(kTitleBar), button = c.sc(kCaptionButton);
  c.fillRect(r.left + 1, r.top + 1, r.right - 1, bottom, bar);
  c.drawText(w.facts.title, Rect{r.left + c.sc(12), r.top + 1, r.right - 3 * button - c.sc(8), bottom}, c.fText(false, 13), text,
             ui::kVCenter | ui::kSingleLine | ui::kEndEllipsis);
  const Rect close{r.right - 1 - button, r.top + 1, r.right - 1, bottom};
  const ui::Font mark = c.fText(false, 12);
  c.drawText("\xE2\x80\x94", Rect{close.left - 2 * button, close.top, close.left - button, bottom}, mark, text,
             ui::kCenter | ui::kVCenter | ui::kSingleLine);  // —
  c.drawText("\xE2\x98\x90", Rect{close.left - button, close.top, close.left, bottom}, mark, text,
             ui::kCenter | ui::kVCenter | ui::kSingleLine);  // ☐
  c.drawText("\xEE\xA2\xBB", close, ui::Font{c.sc(11), 400, ui::kSymbolFace}, text, ui::kCenter | ui::kVCenter | ui::kSingleLine);
}

void window(ui::Canvas& c, const DesktopWindow& w, const Rect& r) {
  const Color accent = accentOf(w);
  c.fillRect(r.left, r.top, r.right, r.bottom, kFrame);
  titleBar(c, w, r, accent);
  const Rect body{r.left + 1, r.top + 1 + c.sc(kTitleBar), r.right - 1, r.bottom - 1};
  if (w.look == "browser") browserLook(c, w, body, accent);
  else if (w.look == "sheet") sheetLook(c, w, body);
  else if (w.look == "game") gameLook(c, w, body);
  else documentLook(c, w, body);
}

// The start button, a button per window with its name, and the clock with the date.
void taskbar(ui::Canvas& c, const DesktopScene& scene) {
  const Rect& s = scene.screen;
  const int top = s.bottom - scene.taskbarHeight;
  if (scene.taskbarHeight <= 0) return;
  c.fillRect(s.left, top, s.right, s.bottom, kTaskbar);
  const int size = std::min(scene.taskbarHeight, c.sc(48));
  c.drawText("\xEE\x9C\x9D", Rect{s.left, top, s.left + size, s.bottom}, ui::Font{size / 2, 400, ui::kSymbolFace}, ui::colBlue,
             ui::kCenter | ui::kVCenter | ui::kSingleLine);  // the application grid
  const int clockLeft = s.right - c.sc(100);
  int x = s.left + size + c.sc(8);
  for (const auto& w : scene.windows) {
    if (!onTaskbar(w.facts)) continue;
    const int right = std::min(x + c.sc(200), clockLeft - c.sc(8));
    if (right - x < c.sc(40)) break;
    if (w.facts.foreground) {
      c.fillRect(x, top + 2, right, s.bottom - 2, kTaskButton);
      c.fillRect(x, s.bottom - 4, right, s.bottom - 2, accentOf(w));
    }
    c.drawText(w.facts.title, Rect{x + c.sc(10), top, right - c.sc(8), s.bottom}, c.fText(false, 12), ui::colText,
               ui::kVCenter | ui::kSingleLine | ui::kEndEllipsis);
    x = right + c.sc(4);
  }
  const int middle = top + scene.taskbarHeight / 2;
  c.drawText(scene.clock, Rect{clockLeft, top, s.right - c.sc(8), middle + 1}, c.fText(false, 12), ui::colText,
             ui::kCenter | ui::kSingleLine);
  c.drawText(scene.date, Rect{clockLeft, middle, s.right - c.sc(8), s.bottom}, c.fText(false, 11), ui::colText,
             ui::kCenter | ui::kSingleLine);
}

ui::DisplayList desktopList(const DesktopScene& scene) {
  ui::FontMeasurer measurer;
  ui::Canvas c(ui::Scale{1.0}, measurer);
  std::vector<std::pair<const DesktopWindow*, Rect>> shown;
  for (const auto& w : scene.windows)
    if (onScreen(w.facts)) shown.emplace_back(&w, placeOf(w, scene, int(shown.size())));
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) window(c, *it->first, it->second);  // bottom of the stack first
  taskbar(c, scene);
  return c.take();
}

}  // namespace

Image standinDesktop(const DesktopScene& scene, const Rect& area, ui::TextInk ink) {
  Image image;
  image.width = area.width();
  image.height = area.height();
  image.bgra.resize(std::size_t(image.width) * image.height * 4);
  paintBackground(image, scene, area);
  ui::rasterise(desktopList(scene), image, -area.left, -area.top, 255, ink);
  return image;
}

}  // namespace tavelo::agente::sim
