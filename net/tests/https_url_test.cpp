#include <gtest/gtest.h>

#include "net/https_client.h"

namespace {

using tavelo::net::HttpsUrl;
using tavelo::net::parseHttpsUrl;

TEST(HttpsUrl, TakesOnlyHttpsAddressesWithAHostAndAValidPort) {
  struct Case {
    const char* url;
    bool ok;
    HttpsUrl parts;
  };
  const Case cases[] = {
      {"https://suporte.example/v1/suporte", true, {"suporte.example", "443", "/v1/suporte"}},
      {"https://127.0.0.1:8443/suporte?x=1#frag", true, {"127.0.0.1", "8443", "/suporte?x=1"}},
      {"https://[::1]:9443/suporte", true, {"::1", "9443", "/suporte"}},
      {"https://suporte.example", true, {"suporte.example", "443", "/"}},
      {"https://suporte.example?q", true, {"suporte.example", "443", "/?q"}},
      {"http://suporte.example/suporte", false, {}},
      {"https://", false, {}},
      {"https://user:senha@suporte.example/suporte", false, {}},
      {"https://suporte.example:/suporte", false, {}},
      {"https://suporte.example:0/suporte", false, {}},
      {"https://suporte.example:65536/suporte", false, {}},
      {"https://suporte.example:44a/suporte", false, {}},
      {"https://[::1/suporte", false, {}},
      {"https://sup orte.example/", false, {}},
      {"ftp://x/suporte", false, {}},
  };
  for (const Case& c : cases) {
    HttpsUrl out;
    ASSERT_EQ(parseHttpsUrl(c.url, out), c.ok) << c.url;
    if (!c.ok) continue;
    EXPECT_EQ(out.host, c.parts.host) << c.url;
    EXPECT_EQ(out.port, c.parts.port) << c.url;
    EXPECT_EQ(out.target, c.parts.target) << c.url;
  }
}

}  // namespace
