// The inventory script's command line and the cutting of its output.
#include <gtest/gtest.h>

#include "agente/features/inventory/inventory_collect.h"

namespace tavelo::agente {
namespace {

using namespace features::inventory;

TEST(Inventory, EncodesTheScriptAsPowerShellTakesIt) {
  EXPECT_EQ(encodedCommand("ab"), "YQBiAA==");
  EXPECT_EQ(encodedCommand("é"), "6QA=");
  EXPECT_EQ(encodedCommand(""), "");
  EXPECT_NE(inventoryScript().find("ConvertTo-Json -Compress -Depth 3"), std::string_view::npos);
}

TEST(Inventory, KeepsTheOutputFromItsFirstBrace) {
  EXPECT_EQ(fromFirstBrace("AVISO: algo\r\n {\"a\":{\"b\":1}} \r\n"), "{\"a\":{\"b\":1}}");
  EXPECT_EQ(fromFirstBrace("  sem json \n"), "sem json");
}

}  // namespace
}  // namespace tavelo::agente
