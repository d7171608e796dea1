// The notebook's frame path on a 1920 x 1080 screen: scale + JPEG for a thumbnail and a live
// frame (and the full-size screenshot), against a plain copy of the captured picture as the floor.
#include <benchmark/benchmark.h>

#include <cstring>

#include "agente/features/screens/frame_rules.h"
#include "agente/features/screens/frame_scale.h"
#include "agente/features/screens/signature.h"
#include "agente/platform/image.h"
#include "agente/platform/jpeg_encoder.h"
#include "agente/platform/sim/sim_screen.h"

using namespace tavelo::agente;

namespace {

// The stand-in desktop with lines of glyph-sized strokes in its windows: flat colour alone would
// flatter the encoder, a real screen carries text.
Image screenPicture() {
  Image img = sim::standinDesktop(sim::DesktopScene{.computerName = "SALA1-PC01"}, Rect{0, 0, 1920, 1080});
  for (int y = 120; y < 1000; y += 18)
    for (int x = 100; x < 1800; ++x) {
      if (((x * 7919) ^ (y * 104729)) % 5 > 1) continue;  // glyph-like gaps
      for (int dy = 0; dy < 11; ++dy) {
        std::uint8_t* p = img.pixel(x, y + dy);
        p[0] = p[1] = p[2] = std::uint8_t(20 + (x + dy) % 40);
      }
    }
  return img;
}

const Image& picture() {
  static const Image img = screenPicture();
  return img;
}

void BM_CopyFloor(benchmark::State& state) {
  const Image& img = picture();
  std::vector<std::uint8_t> copy(img.bgra.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), img.bgra.data(), img.bgra.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = double(copy.size());
}

void BM_Signature(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(signature(picture()));
}

// The scaler alone, to tell its share of a frame from the encoder's. arg: target width
void BM_Scale(benchmark::State& state) {
  const Size size = frameSize(1920, 1080, int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(scaleBilinear(picture(), size).bgra.data());
}

// args: largest width, quality
void BM_Frame(benchmark::State& state) {
  auto jpeg = makeJpegEncoder();
  std::string error, out;
  for (auto _ : state) {
    auto encoded = encodeFrame(*jpeg, picture(), int(state.range(0)), int(state.range(1)));
    error = encoded.error();
    out = std::move(encoded).valueOr("");
    benchmark::DoNotOptimize(out.data());
  }
  if (out.empty()) state.SkipWithError(error.c_str());
  state.counters["bytes"] = double(out.size());
}

}  // namespace

BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Signature)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scale)->Arg(480)->Arg(1280)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Name("BM_Thumb")->Args({480, 55})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Name("BM_Live")->Args({1280, 65})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Name("BM_Shot")->Args({1920, 85})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
