// Names from elsewhere made safe, numbered copies and moves that never replace a file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "base/file_names.h"

namespace fs = std::filesystem;
using namespace tavelo;

namespace {

struct Folder {
  Folder() {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path = fs::temp_directory_path() / ("tavelo-names-" + std::to_string(stamp));
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  void write(const std::string& name, const std::string& text) const { std::ofstream(path / name, std::ios::binary) << text; }
  fs::path path;
};

TEST(FileNames, SafeFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"..\\..\\Windows\\x.txt", "x.txt"},
      {"../../Windows/x.txt", "x.txt"},
      {"C:\\Users\\prof\\Desktop\\aula 1.pdf", "aula 1.pdf"},
      {"a:b?.txt", "a_b_.txt"},
      {"tab\there.txt", "tab_here.txt"},
      {" . .. ", "arquivo"},
      {"", "arquivo"},
      {"nome/", "arquivo"},
      {"CON", "_CON"},
      {"nul.txt", "_nul.txt"},
      {"com1.log", "_com1.log"},
      {"console.txt", "console.txt"},
      {"relatório final.docx", "relatório final.docx"},
      {"x\u202Etxt.exe", "xtxt.exe"},
      {"a\u200Eb\u200F\u202Ac\u202Bd\u202Ce\u202Df\u2066g\u2067h\u2068i\u2069.txt", "abcdefghi.txt"},
      {"zero\u200Bwidth\uFEFF\u2060\u00AD.txt", "zerowidth.txt"},
      {"\u202E.txt", "txt"},  // what is left is trimmed like any name
      {"c1\u0085ctl\x7f.txt", "c1_ctl_.txt"},
      {"COM\u00b9.txt", "_COM\u00b9.txt"},
      {"lpt\u00b3", "_lpt\u00b3"},
      {"COM\u2074.txt", "COM\u2074.txt"},  // superscript four is no device
      {"CONIN$", "_CONIN$"},
      {"conout$.log", "_conout$.log"},
      {"CON .txt", "_CON .txt"},
      {"COM0.txt", "_COM0.txt"},
      {"bad\xff\xfe.txt", "bad\xff\xfe.txt"},  // malformed bytes are the caller's to repair
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(safeFileName(in), out) << in;
}

TEST(FileNames, NumberedName) {
  EXPECT_EQ(numberedName("relatorio.pdf", 2), "relatorio (2).pdf");
  EXPECT_EQ(numberedName("arquivo.tar.gz", 2), "arquivo.tar (2).gz");
  EXPECT_EQ(numberedName("LEIAME", 3), "LEIAME (3)");
}

TEST(FileNames, IsInsideFolder) {
  const fs::path base = "/data/entregas";
  EXPECT_TRUE(isInsideFolder(base, base / "pc/x.txt"));
  EXPECT_FALSE(isInsideFolder(base, base / "../x.txt"));
  EXPECT_FALSE(isInsideFolder(base, base / "pc/../../x.txt"));
  EXPECT_FALSE(isInsideFolder(base, base));
  EXPECT_FALSE(isInsideFolder(base, "/data/entregas-outra/x"));
}

TEST(FileNames, MoveToFreeNameNeverReplaces) {
  Folder folder;
  folder.write("relatorio.pdf", "first");
  for (const char* text : {"second", "third"}) {
    folder.write("part", text);
    std::error_code error;
    auto stored = moveToFreeName(folder.path / "part", folder.path, "relatorio.pdf", error);
    ASSERT_TRUE(stored) << error.message();
  }
  auto read = [&](const char* name) {
    std::ifstream in(folder.path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read("relatorio.pdf"), "first");
  EXPECT_EQ(read("relatorio (2).pdf"), "second");
  EXPECT_EQ(read("relatorio (3).pdf"), "third");
  EXPECT_FALSE(fs::exists(folder.path / "part"));
  std::error_code error;
  EXPECT_FALSE(moveToFreeName(folder.path / "missing", folder.path, "x", error));
  EXPECT_TRUE(error);
}

}  // namespace
