#include <gtest/gtest.h>

#include "professor/panel/router.h"

using namespace tavelo;
using namespace tavelo::professor;
namespace fs = std::filesystem;

namespace {

net::HttpRequest request(std::string method, std::string host, std::string origin = "") {
  net::HttpRequest r;
  r.method = std::move(method);
  r.headers.push_back({"Host", std::move(host)});
  if (!origin.empty()) r.headers.push_back({"Origin", std::move(origin)});
  return r;
}

TEST(PanelOrigin, AnswersOnlyItsOwnOrigin) {
  const auto hosts = panelHosts("127.0.0.1:8766");
  struct Case {
    net::HttpRequest req;
    bool allowed;
  };
  for (const Case& c : {
           Case{request("GET", "127.0.0.1:8766"), true},
           Case{request("GET", "localhost:8766"), true},
           Case{request("GET", "evil.example:8766"), false},
           Case{request("GET", "127.0.0.1:9999"), false},
           Case{request("GET", ""), false},
           Case{request("GET", "127.0.0.1:8766", "http://evil.example"), true},
           Case{request("POST", "127.0.0.1:8766"), true},
           Case{request("POST", "127.0.0.1:8766", "http://127.0.0.1:8766"), true},
           Case{request("POST", "127.0.0.1:8766", "http://evil.example"), false},
           Case{request("POST", "127.0.0.1:8766", "null"), false},
           Case{request("POST", "127.0.0.1:8766", "https://127.0.0.1:8766"), false},
       })
    EXPECT_EQ(originRefusal(c.req, hosts).empty(), c.allowed)
        << c.req.method << " " << c.req.header("Host") << " " << c.req.header("Origin");
  EXPECT_EQ(panelHosts("192.168.0.2:8766"), std::vector<std::string>{"192.168.0.2:8766"});
}

}  // namespace
