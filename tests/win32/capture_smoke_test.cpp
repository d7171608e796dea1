// The Windows side of the frame path under Wine: the WIC encoder writes a whole JPEG of the
// scaled size, and the screen copy either works or says why. (Wine's WIC encoder ignores the
// quality option, so the quality is not checked here.)
#include <gtest/gtest.h>

#include <tuple>

#include "agente/features/screens/frame_rules.h"
#include "agente/platform/image.h"
#include "agente/platform/jpeg_encoder.h"
#include "agente/platform/win32/win32_parts.h"

using namespace tavelo::agente;

namespace {

Image stripes(int width, int height) {
  Image img{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 255)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.pixel(x, y)[1] = std::uint8_t((x * 13 + y * 7) & 0xFF);
  return img;
}

// {width, height} from the first start-of-frame marker; {0, 0} when there is none.
std::pair<int, int> sofSize(const std::string& jpeg) {
  auto byte = [&](std::size_t i) { return std::uint8_t(jpeg[i]); };
  for (std::size_t i = 2; i + 9 <= jpeg.size() && byte(i) == 0xFF;) {
    const std::uint8_t marker = byte(i + 1);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return {byte(i + 7) << 8 | byte(i + 8), byte(i + 5) << 8 | byte(i + 6)};
    i += 2 + (byte(i + 2) << 8 | byte(i + 3));
  }
  return {0, 0};
}

TEST(WicJpeg, EncodesAFrameAtItsScaledSize) {
  auto jpeg = makeJpegEncoder();
  // 1366 wide takes the scaler's general blends, 1920 x 1080 its shortcuts.
  for (const auto& [width, height, scaled] : {std::tuple{1366, 768, std::pair{1280, 719}},
                                              std::tuple{1920, 1080, std::pair{1280, 720}}}) {
    auto encoded = encodeFrame(*jpeg, stripes(width, height), 1280, 65);
    ASSERT_TRUE(encoded) << encoded.error();
    const std::string& bytes = *encoded;
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(std::uint8_t(bytes[0]), 0xFF);
    EXPECT_EQ(std::uint8_t(bytes[1]), 0xD8);
    EXPECT_EQ(std::uint8_t(bytes[bytes.size() - 2]), 0xFF);
    EXPECT_EQ(std::uint8_t(bytes.back()), 0xD9);
    EXPECT_EQ(sofSize(bytes), scaled) << width;
  }
}

TEST(Win32Screen, CapturesTheMonitorOrExplains) {
  auto screen = win32::makeScreen();
  const Rect area = screen->primaryMonitor();
  auto image = screen->capture(area);
  if (!image) {
    EXPECT_FALSE(image.error().empty());
    GTEST_SKIP() << "no screen to copy here: " << image.error();
  }
  EXPECT_EQ(image->width, area.width());
  EXPECT_EQ(image->height, area.height());
  for (std::size_t i = 3; i < image->bgra.size(); i += 4) ASSERT_EQ(image->bgra[i], 255);
}

}  // namespace
