// The volume limiter: the limit file, lowering a louder volume, the toast's pace.
#include <gtest/gtest.h>

#include <filesystem>

#include "agente/features/audio/volume_limiter.h"
#include "agente/platform/audio.h"
#include "agente/platform/clock.h"
#include "base/files.h"
#include "temp_dir.h"

namespace tavelo::agente {
namespace {

using features::audio::readVolumeLimit;
using features::audio::VolumeLimiter;

class FakeAudio final : public IAudio {
 public:
  Result<AudioState> state() override {
    if (broken) return Failure{"sem dispositivo"};
    return AudioState{false, level};
  }
  std::string setMuted(bool) override { return {}; }
  std::string setLevel(double l) override {
    ++sets;
    level = l;
    return {};
  }
  double level = 0.5;
  int sets = 0;
  bool broken = false;
};

class StepClock final : public IClock {
 public:
  std::chrono::system_clock::time_point now() override { return {}; }
  std::chrono::steady_clock::time_point steadyNow() override { return steady; }
  bool sleepOrStop(std::stop_token, std::chrono::milliseconds) override { return false; }
  std::chrono::steady_clock::time_point steady{};
};

struct LimiterFixture {
  TempDir dir;
  FakeAudio audio;
  StepClock clock;
  std::vector<int> toasts;
  int reports = 0;
  std::filesystem::path file = dir.path() / "volmax.txt";
  VolumeLimiter limiter{audio, clock, file, {.toast = [this](int l) { toasts.push_back(l); }, .report = [this] { ++reports; }}};

  void limit(const std::string& text) { ASSERT_FALSE(writeFileAtomic(file, text, kModePublic)); }
};

TEST(VolumeLimit, FileReadsAsAWholePercentOrNoLimit) {
  TempDir dir;
  const auto file = dir.path() / "volmax.txt";
  EXPECT_EQ(readVolumeLimit(file), 100);  // no file
  const struct {
    std::string text;
    int limit;
  } cases[] = {{"40", 40}, {" 30\r\n", 30}, {"0", 0}, {"100", 100}, {"abc", 100}, {"101", 100},
               {"-5", 100}, {"4", 4},         {"", 100}, {"40 50", 100}, {"4x", 100}};
  for (const auto& c : cases) {
    ASSERT_FALSE(writeFileAtomic(file, c.text, kModePublic));
    EXPECT_EQ(readVolumeLimit(file), c.limit) << '"' << c.text << '"';
  }
}

TEST(VolumeLimit, LowersALouderVolumeAndTellsTheStudentAtMostEveryThirtySeconds) {
  LimiterFixture f;
  f.limit("40");
  f.audio.level = 0.8;
  f.limiter.pass();
  EXPECT_DOUBLE_EQ(f.audio.level, 0.4);
  EXPECT_EQ(f.toasts, std::vector<int>{40});
  EXPECT_EQ(f.reports, 1);

  f.limiter.pass();  // at the limit: left alone
  EXPECT_EQ(f.audio.sets, 1);

  f.clock.steady += std::chrono::seconds(10);
  f.audio.level = 0.9;
  f.limiter.pass();
  EXPECT_DOUBLE_EQ(f.audio.level, 0.4);
  EXPECT_EQ(f.toasts.size(), 1u);  // too soon for another toast

  f.clock.steady += std::chrono::seconds(21);
  f.audio.level = 0.7;
  f.limiter.pass();
  EXPECT_EQ(f.toasts, (std::vector<int>{40, 40}));
  EXPECT_EQ(f.reports, 3);
}

TEST(VolumeLimit, NoLimitOrAnUnreadableDeviceNeverTouchesTheVolume) {
  for (const char* text : {"100", "abc", ""}) {
    LimiterFixture f;
    f.limit(text);
    f.audio.level = 0.95;
    f.limiter.pass();
    EXPECT_EQ(f.audio.sets, 0) << text;
  }
  LimiterFixture f;
  f.limit("20");
  f.audio.broken = true;
  f.limiter.pass();
  EXPECT_EQ(f.audio.sets, 0);
  EXPECT_TRUE(f.toasts.empty());
}

}  // namespace
}  // namespace tavelo::agente
