// What drawing real text costs the stand-in's screen: the same frames rasterised with the font
// and with one block per character (the stand-in's text before it had a font), in one run, with
// the ratio. A frame is a 1920 x 1080 picture: the block screen alone, a classroom desktop (its
// windows and taskbar), that desktop under the block screen, as a capture while blocked paints,
// and a page of text alone.
//
//   build/bench/standin_render [rounds]   (default 40; prints milliseconds per frame, medians)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "agente/features/block/block_screen.h"
#include "agente/platform/image.h"
#include "agente/platform/sim/sim_screen.h"
#include "agente/ui/font_measurer.h"

using namespace tavelo::agente;

namespace {

const Rect kScreen{0, 0, 1920, 1080};

// The first classroom desktop, read as the stand-in reads it (a scratch copy of its windows.json).
sim::DesktopScene classroomDesktop() {
  const auto dir = std::filesystem::temp_directory_path() / ("tavelo-render-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(std::filesystem::path(TAVELO_DESKTOPS_DIR) / "1.json", dir / "windows.json",
                             std::filesystem::copy_options::overwrite_existing);
  sim::DesktopScene scene;
  {
    sim::StateDir state(dir);
    scene = sim::desktopScene(state, kScreen, std::chrono::system_clock::now());
  }
  std::filesystem::remove_all(dir);
  scene.computerName = "SALA1-PC01";
  return scene;
}

ui::DisplayList blockScreen() {
  ui::FontMeasurer measurer;
  ui::Canvas canvas(ui::Scale{1.0}, measurer);
  features::block::blockLayout(canvas, kScreen, kScreen);
  return canvas.take();
}

// Text alone, to see its own cost: 50 lines of 14-pixel text across the screen.
ui::DisplayList pageOfText() {
  ui::FontMeasurer measurer;
  ui::Canvas canvas(ui::Scale{1.0}, measurer);
  const std::string line =
      "A água cobre cerca de setenta por cento da superfície da Terra, mas apenas uma pequena parte dela é doce e "
      "está ao alcance das pessoas; rios, lagos e aquíferos abastecem cidades, lavouras e indústrias.";
  for (int i = 0; i < 50; ++i)
    canvas.drawText(line, Rect{20, 20 + 21 * i, 1900, 40 + 21 * i}, canvas.fText(i % 5 == 0, 14), ui::colText,
                    ui::kSingleLine | ui::kEndEllipsis);
  return canvas.take();
}

using Frame = std::function<Image(ui::TextInk)>;

double millisecondsOf(const Frame& frame, ui::TextInk ink) {
  const auto start = std::chrono::steady_clock::now();
  Image picture = frame(ink);
  const auto took = std::chrono::steady_clock::now() - start;
  if (picture.bgra.empty()) std::abort();  // keeps the work
  return std::chrono::duration<double, std::milli>(took).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 10000) : 40;
  const sim::DesktopScene desktop = classroomDesktop();
  const ui::DisplayList block = blockScreen(), page = pageOfText();
  const auto blank = [] {
    Image img;
    img.width = kScreen.width(), img.height = kScreen.height();
    img.bgra.assign(std::size_t(img.width) * img.height * 4, 0);
    return img;
  };
  const std::vector<std::pair<const char*, Frame>> frames{
      {"page of text", [&](ui::TextInk ink) { Image img = blank(); ui::rasterise(page, img, 0, 0, 255, ink); return img; }},
      {"block screen", [&](ui::TextInk ink) { Image img = blank(); ui::rasterise(block, img, 0, 0, 255, ink); return img; }},
      {"classroom desktop", [&](ui::TextInk ink) { return sim::standinDesktop(desktop, kScreen, ink); }},
      {"desktop + block screen", [&](ui::TextInk ink) {
         Image img = sim::standinDesktop(desktop, kScreen, ink);
         ui::rasterise(block, img, 0, 0, 255, ink);
         return img;
       }}};
  std::printf("font: %s\n", ui::GlyphCache::shared().available() ? "DejaVu Sans (FreeType)" : "missing: blocks both ways");
  std::printf("first frame with the font (glyphs rendered into the cache): %.2f ms\n",
              millisecondsOf(frames.back().second, ui::TextInk::font));
  std::printf("%-24s %12s %12s %8s   (ms per 1920x1080 frame, median of %d)\n", "frame", "blocks", "font", "ratio", rounds);
  for (const auto& [name, frame] : frames) {
    std::vector<double> blocks, font;
    for (int i = 0; i < rounds; ++i) {  // interleaved, so both see the same machine
      blocks.push_back(millisecondsOf(frame, ui::TextInk::blocks));
      font.push_back(millisecondsOf(frame, ui::TextInk::font));
    }
    const double b = median(blocks), f = median(font);
    std::printf("%-24s %12.2f %12.2f %8.2f\n", name, b, f, f / b);
  }
  return 0;
}
