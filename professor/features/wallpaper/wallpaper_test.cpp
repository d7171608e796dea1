#include <gtest/gtest.h>

#include "base/crypto.h"
#include "base/files.h"
#include "professor/features/wallpaper/wallpaper_store.h"
#include "professor_console.h"

using namespace tavelo;
using namespace tavelo::professor;

namespace {

const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg-body";
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "png-body";

struct WallpaperRoom : Room<> {
  std::vector<std::string> picturesSent(const std::string& id) {
    std::vector<std::string> out;
    for (const auto& w : written(id))
      if (w.find(R"("c":"wallpaper")") != std::string::npos) out.push_back(w);
    return out;
  }
  bool has(const std::string& name) { return std::filesystem::exists(dir.path() / name); }
};

std::string pushOf(const std::string& kind, const std::string& bytes) {
  return R"({"t":"cmd","c":"wallpaper","k":")" + kind + R"(","text":")" + crypto::base64Encode(bytes) + "\"}";
}

TEST(ApiWallpaper, UploadReplacesTheEarlierPictureAndReachesTheRoom) {
  WallpaperRoom f;
  EXPECT_EQ(bodyOf(f.get("/api/wallpaper")), R"({"set":false,"ext":"","size":0})");
  EXPECT_EQ(f.get("/api/wallpaper", "img=1").status, 404);

  ASSERT_EQ(bodyOf(f.post("/api/wallpaper", kJpeg)), "ok");
  ASSERT_EQ(bodyOf(f.post("/api/wallpaper", kPng)), "ok");
  EXPECT_FALSE(f.has("papel-de-parede.jpg"));
  EXPECT_EQ(readFile(f.dir.path() / "papel-de-parede.png").value_or(""), kPng);
  EXPECT_EQ(modeOf(f.dir.path() / "papel-de-parede.png"), 0644u);
  EXPECT_EQ(bodyOf(f.get("/api/wallpaper")), R"({"set":true,"ext":"png","size":16})");
  auto image = f.get("/api/wallpaper", "img=1");
  EXPECT_EQ(image.contentType, "image/png");
  EXPECT_EQ(bodyOf(image), kPng);

  EXPECT_EQ(f.picturesSent("a1"), (std::vector<std::string>{pushOf("jpg", kJpeg), pushOf("png", kPng)}));
  EXPECT_EQ(f.picturesSent("a2").back(), pushOf("png", kPng));
}

TEST(ApiWallpaper, RefusesWhatIsNoPictureOrTooLargeAndKeepsTheOldOne) {
  WallpaperRoom f;
  ASSERT_EQ(bodyOf(f.post("/api/wallpaper", kJpeg)), "ok");
  const std::string exact = std::string("BM") + std::string(kWallpaperMaxBytes - 2, 'x');
  const struct {
    std::string name, body;
    int status;
    std::string text;
  } cases[] = {
      {"empty", "", 413, "imagem grande demais (limite 6 MB)"},
      {"BM alone", "BM", 415, "formato nao aceito: use JPG, PNG ou BMP"},
      {"GIF", "GIF89a-body", 415, "formato nao aceito: use JPG, PNG ou BMP"},
      {"one byte over", exact + "x", 413, "imagem grande demais (limite 6 MB)"},
  };
  for (const auto& c : cases) {
    auto r = f.post("/api/wallpaper", c.body);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(bodyOf(r), c.text) << c.name;
  }
  EXPECT_EQ(bodyOf(f.get("/api/wallpaper", "img=1")), kJpeg);
  EXPECT_EQ(f.picturesSent("a1").size(), 1u);

  ASSERT_EQ(bodyOf(f.post("/api/wallpaper", exact)), "ok");  // exactly 6 MiB is taken
  EXPECT_EQ(bodyOf(f.get("/api/wallpaper")), R"({"set":true,"ext":"bmp","size":6291456})");
  EXPECT_EQ(f.call("PUT", "/api/wallpaper").status, 405);
  EXPECT_EQ(bodyOf(f.call("PUT", "/api/wallpaper")), "metodo");
}

TEST(ApiWallpaper, DeleteSendsEveryRegisteredNotebookAnEmptyPicture) {
  WallpaperRoom f;
  ASSERT_EQ(bodyOf(f.post("/api/wallpaper", kJpeg)), "ok");
  ASSERT_EQ(bodyOf(f.call("DELETE", "/api/wallpaper")), "ok");
  EXPECT_FALSE(f.has("papel-de-parede.jpg"));
  EXPECT_EQ(bodyOf(f.get("/api/wallpaper")), R"({"set":false,"ext":"","size":0})");
  for (const char* id : {"a1", "a2"}) EXPECT_EQ(f.picturesSent(id).back(), R"({"t":"cmd","c":"wallpaper"})") << id;
}

TEST(ApiWallpaper, FailedSaveIsReportedAndNothingIsSent) {
  WallpaperRoom f;
  std::filesystem::create_directory(f.dir.path() / "papel-de-parede.jpg");  // cannot be replaced by a file
  auto r = f.post("/api/wallpaper", kJpeg);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(bodyOf(r), "nao consegui salvar a imagem");
  EXPECT_TRUE(f.picturesSent("a1").empty());
}

TEST(WallpaperStore, FirstReadableNonEmptyFileInKindOrderCounts) {
  TempDir dir;
  auto put = [&](const char* name, const std::string& bytes) {
    ASSERT_FALSE(writeFileAtomic(dir.path() / name, bytes, kModePublic));
  };
  WallpaperStore store(dir.path());
  EXPECT_FALSE(store.current());
  put("papel-de-parede.bmp", "BMbmp");
  put("papel-de-parede.jpg", "");
  EXPECT_EQ(store.current()->kind, "bmp");
  put("papel-de-parede.png", kPng);
  EXPECT_EQ(store.current()->kind, "png");
  store.remove();
  EXPECT_FALSE(store.current());
}

}  // namespace
