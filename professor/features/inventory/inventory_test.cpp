#include <gtest/gtest.h>

#include "base/files.h"
#include "professor/features/inventory/inventory_book.h"
#include "professor_console.h"

using namespace tavelo;
using namespace tavelo::professor;

namespace {

TEST(InventoryFile, SplicesEachDocumentAsItCame) {
  std::map<std::string, InventoryEntry> entries{
      {"a", {10, std::make_shared<const std::string>(R"({"ramGB":8.0,"serie":"X\u00e9"})")}},
      {"b", {20, std::make_shared<const std::string>("[1, 2]")}},
  };
  const std::string text = formatInventories(entries);
  EXPECT_EQ(text, R"({"a":{"em":10,"dados":{"ramGB":8.0,"serie":"X\u00e9"}},"b":{"em":20,"dados":[1, 2]}})");
  auto back = parseInventories(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back["b"].at, 20);
  EXPECT_EQ(*back["b"].document, "[1, 2]");
  EXPECT_EQ(*back["a"].document, R"({"ramGB":8.0,"serie":"X\u00e9"})");  // read back byte for byte
  EXPECT_EQ(formatInventories(back), text);
  auto spaced = parseInventories(R"( { "c" : { "dados" : "a,}\"b" , "em" : 5 } , "d":{"em":1} } )");
  ASSERT_EQ(spaced.size(), 1u);
  EXPECT_EQ(*spaced["c"].document, R"("a,}\"b")");
  EXPECT_EQ(spaced["c"].at, 5);
  EXPECT_TRUE(parseInventories("nao").empty());
}

// A JSON string document of exactly `bytes` bytes.
std::string documentOf(std::size_t bytes) { return "\"" + std::string(bytes - 2, 'a') + "\""; }

TEST(Inventory, KeepsValidDocumentsUpToTheLimitByteForByte) {
  TestConsole console;
  const std::string id(32, 'a');
  auto link = NotebookLink::open(console.kernels.hub);
  ASSERT_TRUE(link.say(R"({"t":"hello","id":")" + id + R"(","host":"PC-INV","ver":"1.33"})"));
  auto send = [&](const std::string& document, bool ask = true) {
    if (ask) ASSERT_EQ(bodyOf(console.post("/api/inventario", R"({"ids":[")" + id + R"("]})")), R"({"enviados":1,"antigos":0})");
    ASSERT_TRUE(link.say(proto::encode(proto::toInventoryReport(document))));
  };
  const std::string doc = R"({"fabricante":"ACME","ramGB":7.9,"programas":[{"n":"<b>x</b>","v":"1"}]})";
  send(R"({"sem":"pedido"})", false);
  EXPECT_FALSE(std::filesystem::exists(console.dir.path() / "inventario.json"));
  send(doc);
  send(R"({"segundo":"documento"})", false);  // one per request
  send("{nao e json");
  send(documentOf(kInventoryMaxBytes + 1));
  auto list = bodyOf(console.get("/api/inventario"));
  EXPECT_NE(list.find(R"("nome":"","online":true,"em":)"), std::string::npos) << list;
  EXPECT_NE(list.find(",\"dados\":" + doc + "}]}"), std::string::npos) << list.substr(0, 300);
  auto file = readFile(console.dir.path() / "inventario.json");
  ASSERT_TRUE(file);
  EXPECT_NE(file->find("\"dados\":" + doc + "}"), std::string::npos);
  EXPECT_EQ(file->find("segundo"), std::string::npos);
  send(documentOf(kInventoryMaxBytes));
  EXPECT_NE(bodyOf(console.get("/api/inventario")).find(documentOf(kInventoryMaxBytes)), std::string::npos);
}

}  // namespace
