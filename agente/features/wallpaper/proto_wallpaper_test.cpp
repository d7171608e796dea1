#include "proto/wallpaper.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoWallpaper, KindComesFromTheSignatureFollowedByData) {
  const std::string png = "\x89PNG\r\n\x1A\n";
  const struct {
    std::string bytes;
    std::string_view kind;
  } cases[] = {
      {"\xFF\xD8\xFF\xE0", "jpg"}, {"\xFF\xD8\xFF", ""},  {png + "x", "png"}, {png, ""},
      {"BMx", "bmp"},              {"BM", ""},            {"GIF89a..", ""},  {"", ""},
      {"\xFF\xD8\xFE\xE0", ""},     {"\x89PNG\r\n\x1A", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pictureKind(c.bytes), c.kind) << c.bytes.size() << " bytes";
}

TEST(ProtoWallpaper, CommandCarriesKindAndTextOrNeither) {
  EXPECT_EQ(encode(toWallpaperCommand("png", "iVBO")), R"({"t":"cmd","c":"wallpaper","k":"png","text":"iVBO"})");
  EXPECT_EQ(encode(toWallpaperCommand("", "")), R"({"t":"cmd","c":"wallpaper"})");
  auto push = decode(R"({"t":"cmd","c":"wallpaper","k":"jpg","text":"/9j/"})");
  ASSERT_TRUE(push);
  EXPECT_EQ(readWallpaperCommand(*push)->base64, "/9j/");
  expectRefused({R"({"t":"cmd","c":"wpapply","text":"x"})"},
                [](const Msg& m) { return readWallpaperCommand(m).has_value(); });
}
