// The teacher's wallpaper on the service: what is kept, what is refused, what the desktop is
// asked to show, and pushes carried out one at a time with the newest last.
#include <gtest/gtest.h>

#include "agente/features/wallpaper/picture_receiver.h"
#include "base/crypto.h"
#include "base/files.h"
#include "temp_dir.h"

namespace tavelo::agente::features::wallpaper {
namespace {

const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg-body";
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "png-body";

struct ReceiverFixture {
  TempDir dir;
  std::vector<std::string> shown;
  int policyRuns = 0;
  std::function<void()> duringPolicy;
  std::optional<std::string> systemPicture = "C:\\Windows\\Web\\Wallpaper\\Windows\\img0.jpg";
  PictureReceiver receiver{dir.path(), ReceiverOutputs{
      .applyPolicy = [this] {
        ++policyRuns;
        if (auto hook = std::exchange(duringPolicy, nullptr)) hook();
        return std::string();
      },
      .systemPicture = [this] { return systemPicture; },
      .show = [this](const std::string& path) { shown.push_back(path); },
      .start = [](std::function<void()> work) { work(); },
  }};

  void push(const std::string& bytes) { receiver.submit(bytes.empty() ? "" : crypto::base64Encode(bytes)); }
  std::string file(const char* kind) { return (dir.path() / (std::string("papel-de-parede.") + kind)).string(); }
  bool has(const char* kind) { return std::filesystem::exists(file(kind)); }
};

TEST(WallpaperReceiver, KeepsOnePictureAndShowsIt) {
  ReceiverFixture f;
  f.push(kJpeg);
  EXPECT_EQ(readFile(f.file("jpg")).value_or(""), kJpeg);
  EXPECT_EQ(f.shown, std::vector<std::string>{f.file("jpg")});

  f.push(kJpeg);  // the same picture again: nothing at all
  EXPECT_EQ(f.policyRuns, 1);
  EXPECT_EQ(f.shown.size(), 1u);

  f.push(kPng);
  EXPECT_FALSE(f.has("jpg"));
  EXPECT_EQ(readFile(f.file("png")).value_or(""), kPng);
  EXPECT_EQ(f.shown.back(), f.file("png"));
  EXPECT_EQ(f.policyRuns, 2);
}

TEST(WallpaperReceiver, RefusesWhatIsNoPictureOrTooLargeAndChangesNothing) {
  ReceiverFixture f;
  f.push(kJpeg);
  const struct {
    std::string name, base64;
  } cases[] = {
      {"GIF", crypto::base64Encode("GIF89a-body")},
      {"9 MB", crypto::base64Encode(std::string("BM") + std::string(9'000'000, 'x'))},
      {"one byte over 8 MiB", crypto::base64Encode(std::string("BM") + std::string(kMaxPictureBytes - 1, 'x'))},
      {"not Base64", "@@@@"},
      {"signature alone", crypto::base64Encode("BM")},
  };
  for (const auto& c : cases) {
    f.receiver.submit(c.base64);
    EXPECT_EQ(readFile(f.file("jpg")).value_or(""), kJpeg) << c.name;
    EXPECT_FALSE(f.has("bmp")) << c.name;
    EXPECT_EQ(f.policyRuns, 1) << c.name;
  }
  f.receiver.submit(crypto::base64Encode(std::string("BM") + std::string(kMaxPictureBytes - 2, 'x')));
  EXPECT_TRUE(f.has("bmp")) << "exactly 8 MiB is taken";
}

TEST(WallpaperReceiver, AnEmptyPushRemovesThePictureAndShowsTheSystemOne) {
  ReceiverFixture f;
  f.push(kPng);
  f.push("");
  EXPECT_FALSE(f.has("png"));
  EXPECT_EQ(f.policyRuns, 2);
  EXPECT_EQ(f.shown.back(), *f.systemPicture);

  f.systemPicture.reset();
  f.push("");
  EXPECT_EQ(f.shown.size(), 2u) << "nothing to show without a system picture";
}

TEST(WallpaperReceiver, APushArrivingMidwayIsCarriedOutAfterwardsAndTheNewestWins) {
  ReceiverFixture f;
  f.duringPolicy = [&] {
    f.push(kJpeg);  // while the PNG is being put in force
    f.push(kPng + "-newer");
  };
  f.push(kPng);
  EXPECT_FALSE(f.has("jpg"));
  EXPECT_EQ(readFile(f.file("png")).value_or(""), kPng + "-newer");
  EXPECT_EQ(f.policyRuns, 2) << "the waiting JPEG was overtaken by the newer PNG";
  EXPECT_EQ(f.shown, (std::vector<std::string>{f.file("png"), f.file("png")}));
}

}  // namespace
}  // namespace tavelo::agente::features::wallpaper
