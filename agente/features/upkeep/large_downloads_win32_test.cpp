// The sweep on Windows' own file calls (under Wine in the Windows test run): a big file in
// Downloads goes, one behind a directory link stays, the received folder is kept.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "agente/features/upkeep/entry_kind.h"
#include "agente/features/upkeep/large_downloads.h"
#include "agente/platform/tests/test_dir.h"
#include "agente/platform/win32/win32_parts.h"

namespace tavelo::agente::features::upkeep {
namespace {

namespace fs = std::filesystem;

// A small limit keeps the files small: a test run's disk or file-size limit is no concern.
constexpr std::uintmax_t kLimit = 64 * 1024;

fs::path bigFile(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file).close();
  fs::resize_file(file, kLimit + 1);
  return file;
}

TEST(LargeDownloadsWin32, DeletesBigFilesButNeverThroughALink) {
  TestDir tmp;
  const fs::path users = tmp.path() / "Users";
  const fs::path outside = tmp.path() / "Windows";
  const fs::path downloads = users / "ana" / "Downloads";
  const fs::path film = bigFile(downloads / "filme.mp4");
  const fs::path received = bigFile(downloads / "Recebidos" / "aula.mp4");
  const fs::path system = bigFile(outside / "sistema.bin");
  const bool linked = CreateSymbolicLinkW((downloads / "pasta").c_str(), outside.c_str(),
                                          SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2 /* unprivileged create */);

  const auto deleted = sweepLargeDownloads(*win32::makeHost(), users, kLimit);

  EXPECT_FALSE(fs::exists(film));
  EXPECT_TRUE(fs::exists(received));
  EXPECT_TRUE(fs::exists(system));
  ASSERT_EQ(deleted.size(), 1u);
  // Some systems (Wine among them) answer success without making the link.
  if (!linked || entryKind(downloads / "pasta") == EntryKind::missing)
    GTEST_SKIP() << "no directory links here; the file checks ran";
  EXPECT_EQ(entryKind(downloads / "pasta"), EntryKind::other);
}

}  // namespace
}  // namespace tavelo::agente::features::upkeep
