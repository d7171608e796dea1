// The inventory script's command line and the cutting of its output.
#include <gtest/gtest.h>

#include "agente/features/inventory/inventory_collect.h"
#include "agente/platform/processes.h"
#include "agente/platform/sim/sim_platform.h"
#include "temp_dir.h"

namespace tavelo::agente {
namespace {

using namespace features::inventory;

TEST(Inventory, EncodesTheScriptAsPowerShellTakesIt) {
  EXPECT_EQ(encodedCommand("ab"), "YQBiAA==");
  EXPECT_EQ(encodedCommand("é"), "6QA=");
  EXPECT_EQ(encodedCommand(""), "");
  EXPECT_NE(inventoryScript().find("ConvertTo-Json -Compress -Depth 3"), std::string_view::npos);
}

// The script itself sets UTF-8 output and silences progress before its first query, and the run
// reads its output as UTF-8 rather than in the console's code page.
TEST(Inventory, TheScriptWritesUtf8WithoutProgressAndIsReadSo) {
  const std::string_view script = inventoryScript();
  const auto firstQuery = script.find("Get-CimInstance");
  for (const char* line : {"$ProgressPreference = 'SilentlyContinue'", "New-Object System.Text.UTF8Encoding $false",
                           "[Console]::OutputEncoding = $utf8", "$OutputEncoding = $utf8"}) {
    const auto at = script.find(line);
    EXPECT_NE(at, std::string_view::npos) << line;
    EXPECT_LT(at, firstQuery) << line;
  }
  TempDir dir;
  auto owned = sim::makeSimPlatform(dir.path());
  const RunSpec job = inventoryRun(owned->platform());
  EXPECT_TRUE(job.utf8Output);
  EXPECT_TRUE(job.captureOutput);
  EXPECT_EQ(job.timeLimit, kCollectLimit);
  EXPECT_EQ(job.args.back(), encodedCommand(script));
}

TEST(Inventory, KeepsTheOutputFromItsFirstBrace) {
  EXPECT_EQ(fromFirstBrace("AVISO: algo\r\n {\"a\":{\"b\":1}} \r\n"), "{\"a\":{\"b\":1}}");
  EXPECT_EQ(fromFirstBrace("  sem json \n"), "sem json");
}

}  // namespace
}  // namespace tavelo::agente
