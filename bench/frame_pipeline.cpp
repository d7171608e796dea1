// The notebook's frame path on a 1920 x 1080 screen: scale + JPEG for a thumbnail and a live
// frame (and the full-size screenshot), against a plain copy of the captured picture as the floor.
// After the table it prints every figure over the copy's of the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iomanip>
#include <map>
#include <string>
#include <vector>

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

void scale(benchmark::State& state, ScaleKernels kernels) {
  const Size size = frameSize(1920, 1080, int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(scaleBilinear(picture(), size, kernels).bgra.data());
}

// The scaler alone, to tell its share of a frame from the encoder's. arg: target width
void BM_Scale(benchmark::State& state) { scale(state, ScaleKernels::fastest); }

// The same without the shortcuts 1080p takes: what a screen of another size costs.
void BM_ScaleGeneral(benchmark::State& state) { scale(state, ScaleKernels::generalOnly); }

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

// The console table, then each figure (the medians, with repetitions) over the copy's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (run.error_occurred || (aggregate && run.aggregate_name != "median") || (!aggregate && run.repetitions > 1))
        continue;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_name.function_name == "BM_CopyFloor")
        copySeconds_[run.aggregate_name] = seconds;
      else
        figures_.push_back({run.benchmark_name(), run.aggregate_name, seconds});
    }
  }

  void Finalize() override {
    std::ostream& out = GetOutputStream();
    out << "\nTimes over a copy of the picture in the same run:\n";
    for (const Figure& f : figures_) {
      const auto copy = copySeconds_.find(f.aggregate);
      if (copy == copySeconds_.end()) continue;
      out << std::left << std::setw(32) << f.name << std::right << std::fixed << std::setprecision(2)
          << f.seconds / copy->second << "x\n";
    }
  }

 private:
  struct Figure {
    std::string name, aggregate;
    double seconds;
  };
  std::map<std::string, double> copySeconds_;
  std::vector<Figure> figures_;
};

}  // namespace

BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Signature)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scale)->Arg(480)->Arg(1280)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleGeneral)->Arg(1280)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Name("BM_Thumb")->Args({480, 55})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Name("BM_Live")->Args({1280, 65})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Name("BM_Shot")->Args({1920, 85})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
