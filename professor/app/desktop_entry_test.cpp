#include <gtest/gtest.h>

#include "professor/app/desktop_entry.h"

using namespace tavelo;
using namespace tavelo::professor;
namespace fs = std::filesystem;

namespace {

TEST(DesktopEntry, KeepsThePathOneLiteralArgument) {
  EXPECT_EQ(quoteExecArgument("/opt/a b/$HOME`x`\"q\"\\100%"), R"("/opt/a b/\$HOME\`x\`\"q\"\\100%%")");
  const std::string entry = desktopEntry("/opt/tavelo/professor");
  EXPECT_NE(entry.find("Exec=\"/opt/tavelo/professor\" -abrir\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Path=/opt/tavelo\n"), std::string::npos);
  EXPECT_EQ(desktopEntry("/x\ny/p").find("\ny/p"), std::string::npos) << "a line break must not start a new key";
}

}  // namespace
