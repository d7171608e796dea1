// The console's address announcements.
#include <gtest/gtest.h>

#include "agente/features/network/setserver.h"
#include "base/files.h"
#include "temp_dir.h"

namespace tavelo::agente {
namespace {

using namespace std::chrono_literals;

TEST(SetServer, AddsTheDefaultPortWhereNeeded) {
  EXPECT_EQ(features::network::withDefaultPort("192.168.0.5"), "192.168.0.5:8765");
  EXPECT_EQ(features::network::withDefaultPort("fe80::1"), "[fe80::1]:8765");
  EXPECT_EQ(features::network::withDefaultPort("prof.escola:9000"), "prof.escola:9000");
  EXPECT_EQ(features::network::withDefaultPort("[::1]:8765"), "[::1]:8765");
}

TEST(SetServer, SavesOnlyAnAddressWithoutControlCharacters) {
  struct Case {
    const char* announced;
    bool saved;
  };
  for (const Case& c : {Case{"10.0.0.9:8765", true}, Case{"  prof.escola  ", true}, Case{"10.0.0.9\n:8765", false},
                        Case{"10.0.0.9\r\nextra=evil", false}, Case{"a\tb", false}, Case{"\x1b[2Jx", false},
                        Case{"x\x7f", false}, Case{"   ", false}}) {
    TempDir dir;
    RememberedAddresses addresses(dir.path(), {});
    (void)addresses.lastServer("10.0.0.1:8765");
    features::network::rememberAnnouncedServer(addresses, c.announced);
    EXPECT_EQ(readFile(dir.path() / "server.last").has_value(), c.saved) << c.announced;
    EXPECT_EQ(readFile(dir.path() / "extra.txt").has_value(), c.saved) << c.announced;
  }
}

}  // namespace
}  // namespace tavelo::agente
