// The shared-window viewer on Windows under Wine: WIC reads a frame's declared size and decodes it
// to BGRA, and the viewer opens a real window, takes a frame, refuses an oversized one and closes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "agente/features/share/viewer.h"
#include "agente/platform/image.h"
#include "agente/platform/jpeg_encoder.h"
#include "agente/platform/win32/win32_parts.h"

using namespace tavelo::agente;
using namespace std::chrono_literals;
using features::share::FrameOutcome;

namespace {

std::string greenJpeg(int width, int height) {
  Image img{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0)};
  for (std::size_t i = 0; i < img.bgra.size(); i += 4) img.bgra[i + 1] = 200, img.bgra[i + 3] = 255;
  return makeJpegEncoder()->encode(img, 80).valueOr("");
}

// The image with its start-of-frame header declaring another size.
std::string declaring(std::string jpeg, int width, int height) {
  for (std::size_t i = 2; i + 9 <= jpeg.size(); ++i)
    if (std::uint8_t(jpeg[i]) == 0xFF && (std::uint8_t(jpeg[i + 1]) & 0xF0) == 0xC0 && std::uint8_t(jpeg[i + 1]) != 0xC4) {
      jpeg[i + 5] = char(height >> 8), jpeg[i + 6] = char(height), jpeg[i + 7] = char(width >> 8), jpeg[i + 8] = char(width);
      break;
    }
  return jpeg;
}

TEST(WicJpegDecoder, ReadsTheSizeFirstAndDecodesToOpaqueBgra) {
  const std::string jpeg = greenJpeg(320, 200);
  ASSERT_FALSE(jpeg.empty());
  auto decoder = makeJpegDecoder();
  auto size = decoder->readSize(jpeg);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 320);
  EXPECT_EQ(size->height, 200);
  auto image = decoder->decode(jpeg);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->bgra.size(), 320u * 200 * 4);
  const std::uint8_t* p = image->pixel(160, 100);
  EXPECT_LT(p[0], 40);
  EXPECT_GT(p[1], 160);
  EXPECT_LT(p[2], 40);
  EXPECT_EQ(p[3], 255);
  EXPECT_FALSE(decoder->decode(std::string(600, 'x')));
  EXPECT_FALSE(decoder->readSize(""));
}

TEST(ViewerWindow, OpensTakesAFrameRefusesAnOversizedOneAndCloses) {
  auto ui = win32::makeUi();
  features::share::Viewer viewer(*ui, makeJpegDecoder());
  viewer.open(false);
  std::this_thread::sleep_for(1s);  // a window that could not be made has closed by then
  if (!viewer.isOpen()) GTEST_SKIP() << "no window could be created here";
  const std::string jpeg = greenJpeg(640, 360);
  EXPECT_EQ(viewer.offer(jpeg), FrameOutcome::shown);
  EXPECT_EQ(viewer.offer(declaring(jpeg, 20000, 20000)), FrameOutcome::oversized);
  EXPECT_EQ(viewer.offer(jpeg.substr(0, 50)), FrameOutcome::undecodable);
  viewer.close();
  EXPECT_FALSE(viewer.isOpen());
  EXPECT_EQ(viewer.offer(jpeg), FrameOutcome::noViewer);
}

}  // namespace
