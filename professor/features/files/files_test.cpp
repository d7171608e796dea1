// Deliveries on the console: folder and file names from notebooks, uploads kept only when whole,
// and the download path that never leaves the deliveries folder.
#include <gtest/gtest.h>

#include <fstream>

#include "professor/features/files/deliveries.h"
#include "professor/features/files/deliveries_api.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using namespace tavelo::professor;

namespace {

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Deliveries, FolderAndFileNamesFromNotebooks) {
  const std::string id = "0123456789abcdef0123456789abcdef";
  const std::pair<const char*, const char*> folders[] = {
      {"LAB 1/PC:02", "LAB_1_PC_02"}, {"..", "nb-01234567"},      {"a/../../x", "a_.._.._x"},
      {"", "nb-01234567"},            {"...", "nb-01234567"},     {"CON", "_CON"},
      {"Sala Ç", "Sala_"},            {"\x01\x02", "_"},
  };
  for (const auto& [name, folder] : folders) EXPECT_EQ(deliveryFolderName(name, id), folder) << name;
  EXPECT_EQ(uploadFileName("C:\\Users\\ana\\trabalho.docx"), "trabalho.docx");
  EXPECT_EQ(uploadFileName("../.."), "");
  EXPECT_EQ(uploadFileName("pasta/"), "");
}

TEST(Deliveries, AnUploadIsKeptOnlyWithExactlyTheAnnouncedBytes) {
  TempDir dir;
  struct Case {
    std::vector<std::string> chunks;
    bool kept;
  } cases[] = {{{"abc", "de"}, true}, {{"abc"}, false}, {{"abc", "def"}, false}, {{}, false}};
  for (const auto& c : cases) {
    auto upload = IncomingUpload::open(dir.path(), "t.txt", 5);
    ASSERT_TRUE(upload);
    for (const auto& chunk : c.chunks) upload->append(chunk);
    std::string error;
    EXPECT_EQ(upload->finish(error).has_value(), c.kept) << error;
  }
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"t.txt"});
  auto second = IncomingUpload::open(dir.path(), "t.txt", 1);
  second->append("x");
  std::string error;
  EXPECT_EQ(second->finish(error)->filename(), "t (2).txt");
  IncomingUpload::open(dir.path(), "abandonada.txt", 3)->append("ab");  // dropped unfinished
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"t (2).txt", "t.txt"}));
  auto replace = [&](const fs::path& part, std::error_code& ec) -> std::optional<fs::path> {
    fs::rename(part, dir.path() / "t.txt", ec);
    return ec ? std::nullopt : std::optional(dir.path() / "t.txt");
  };
  auto shared = IncomingUpload::open(dir.path(), "t.txt", 4, replace);
  shared->append("novo");
  EXPECT_EQ(shared->finish(error)->filename(), "t.txt");
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"t (2).txt", "t.txt"}));
}

TEST(Deliveries, DownloadPathsStayInsideTheFolder) {
  TempDir dir;
  fs::create_directories(dir.path() / "PC1");
  std::ofstream(dir.path() / "PC1" / "a.txt") << "a";
  std::ofstream(dir.path() / "PC1" / ".recebendo-1.part") << "p";
  fs::create_directory_symlink("/etc", dir.path() / "fora");
  EXPECT_EQ(deliveryFile(dir.path(), "PC1/a.txt"), dir.path() / "PC1" / "a.txt");
  EXPECT_EQ(deliveryFile(dir.path(), "../../../PC1/a.txt"), dir.path() / "PC1" / "a.txt");
  EXPECT_EQ(deliveryFile(dir.path(), "..\\..\\x"), dir.path() / "x");
  EXPECT_FALSE(deliveryFile(dir.path(), "fora/passwd"));
  EXPECT_FALSE(deliveryFile(dir.path(), "../.."));
  const auto items = listDeliveries(dir.path());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].path, "PC1/a.txt");
  EXPECT_EQ(items[0].size, 1);
}

}  // namespace
