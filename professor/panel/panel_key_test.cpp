#include <gtest/gtest.h>

#include "professor/panel/page.h"
#include "professor/panel/open_codes.h"
#include "professor/panel/panel_key.h"
#include "professor/panel/router.h"

using namespace tavelo;
using namespace tavelo::professor;

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

using Values = std::vector<std::string_view>;

TEST(PanelKeyCookie, FindsEveryValueOfItsName) {
  const struct {
    const char* header;
    Values values;
  } cases[] = {
      {"painel_chave=abc", {"abc"}},
      {"tema=escuro; painel_chave=abc; zoom=200", {"abc"}},
      {"  painel_chave = abc  ;", {"abc"}},
      {"painel_chave=\"abc\"", {"abc"}},
      {"painel_chave=velha; painel_chave=nova", {"velha", "nova"}},
      {"painel_chave=", {""}},
      {"painel_chave", {}},
      {"painel_chavex=abc; xpainel_chave=abc; Painel_Chave=abc", {}},
      {"tema=painel_chave=abc", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(cookieValues(c.header, "painel_chave"), c.values) << c.header;
}

TEST(PanelKeyCompare, OnlyTheWholeKeyAndNeverAnUnsetOne) {
  EXPECT_TRUE(isKey(kKey, kKey));
  for (std::string_view wrong : {"0123456789abcdef0123456789abcdeF", "0123456789abcdef0123456789abcde",
                                 "0123456789abcdef0123456789abcdef0", ""})
    EXPECT_FALSE(isKey(wrong, kKey)) << wrong;
  EXPECT_FALSE(isKey("", ""));
}

TEST(PanelKeyAddress, CarriesTheKey) {
  EXPECT_EQ(keyedPanelUrl("127.0.0.1:8766", kKey), std::string("http://127.0.0.1:8766/?k=") + kKey);
}

// A panel with the page and one API route, as the console sets it up.
struct Door {
  Panel panel{"127.0.0.1:8766"};
  Door(std::string key = kKey) {
    panel.setKey(std::move(key));
    const auto ok = [](const net::HttpRequest&) { return net::HttpResponse::text(200, "ok"); };
    panel.route("/", 0, ok);
    panel.route("/api/agents", 0, ok);
  }
  net::HttpResponse get(std::string path, std::string query, net::Headers extra) {
    net::HttpRequest r;
    r.method = "GET";
    r.path = std::move(path);
    r.query = std::move(query);
    r.headers = {{"Host", "127.0.0.1:8766"}};
    for (auto& h : extra) r.headers.push_back(std::move(h));
    return panel.handle(r);
  }
};

std::string headerOf(const net::HttpResponse& res, std::string_view name) {
  for (const auto& [n, v] : res.headers)
    if (n == name) return v;
  return {};
}

enum class Outcome { handled, refused, howTo, cookieSet, notFound };

Outcome outcomeOf(const net::HttpResponse& res) {
  const std::string body = res.body ? *res.body : std::string();
  if (res.status == 200 && body == "ok") return Outcome::handled;
  if (res.status == 403 && body == "chave do painel ausente ou errada") return Outcome::refused;
  if (res.status == 403 && body.find("/?k=") != std::string::npos) return Outcome::howTo;
  if (res.status == 303 && !headerOf(res, "Set-Cookie").empty()) return Outcome::cookieSet;
  if (res.status == 404) return Outcome::notFound;
  return static_cast<Outcome>(-1);
}

TEST(PanelKeyDoor, AnswersOnlyACallerWithTheKey) {
  const std::string cookie = std::string("painel_chave=") + kKey;
  const struct {
    const char* name;
    std::string path, query;
    net::Headers headers;
    Outcome outcome;
  } cases[] = {
      {"api without a key", "/api/agents", "", {}, Outcome::refused},
      {"api with a wrong header", "/api/agents", "", {{"X-Painel-Chave", "errada"}}, Outcome::refused},
      {"api with the header", "/api/agents", "", {{"x-painel-chave", kKey}}, Outcome::handled},
      {"api with the cookie", "/api/agents", "", {{"Cookie", "tema=escuro; " + cookie}}, Outcome::handled},
      {"api with the cookie in a second header", "/api/agents", "", {{"Cookie", "a=1"}, {"Cookie", cookie}}, Outcome::handled},
      {"api with a wrong cookie", "/api/agents", "", {{"Cookie", "painel_chave=errada"}}, Outcome::refused},
      {"api with the key under another cookie", "/api/agents", "", {{"Cookie", std::string("chave=") + kKey}}, Outcome::refused},
      {"api with the key in the address only", "/api/agents", std::string("k=") + kKey, {}, Outcome::refused},
      {"an unknown api path without a key", "/api/nada", "", {}, Outcome::refused},
      {"an unknown api path with the key", "/api/nada", "", {{"X-Painel-Chave", kKey}}, Outcome::notFound},
      {"the page without a key", "/", "", {}, Outcome::howTo},
      {"the page with a wrong key in the address", "/", "k=errada", {}, Outcome::howTo},
      {"the page with an empty key in the address", "/", "k=", {}, Outcome::howTo},
      {"the page with the key in the address", "/", std::string("k=") + kKey, {}, Outcome::cookieSet},
      {"the page with the cookie", "/", "", {{"Cookie", cookie}}, Outcome::handled},
      {"the page with the cookie and a wrong key in the address", "/", "k=errada", {{"Cookie", cookie}}, Outcome::handled},
  };
  Door door;
  for (const auto& c : cases) {
    const net::HttpResponse res = door.get(c.path, c.query, c.headers);
    EXPECT_EQ(outcomeOf(res), c.outcome) << c.name;
    EXPECT_EQ(headerOf(res, "X-Content-Type-Options"), "nosniff") << c.name;
    EXPECT_EQ(headerOf(res, "Cross-Origin-Resource-Policy"), "same-origin") << c.name;
  }
}

TEST(PanelKeyDoor, TheKeyInTheAddressBecomesAStrictCookieAndLeavesTheAddress) {
  Door door;
  const net::HttpResponse res = door.get("/", std::string("k=") + kKey, {});
  EXPECT_EQ(res.status, 303);
  EXPECT_EQ(headerOf(res, "Location"), "/");
  EXPECT_EQ(headerOf(res, "Set-Cookie"), std::string("painel_chave=") + kKey + "; Path=/; HttpOnly; SameSite=Strict");
}

TEST(PanelKeyDoor, NothingPassesWhileTheKeyIsUnset) {
  Door door("");
  for (const net::Headers& headers : {net::Headers{}, net::Headers{{"X-Painel-Chave", ""}}, net::Headers{{"Cookie", "painel_chave="}}}) {
    EXPECT_EQ(door.get("/api/agents", "", headers).status, 403);
    EXPECT_EQ(door.get("/", "k=", headers).status, 403);
  }
}

TEST(PagePolicy, AllowsExactlyThePagesOwnInlineElements) {
  const std::string policy = pagePolicy("<style>body{}</style><p>x</p><script>alert(1)</script><script>a\r\nb</script>");
  const auto directive = [&](std::string_view name) {
    const auto start = policy.find(name);
    return start == std::string::npos ? std::string() : policy.substr(start, policy.find(';', start) - start);
  };
  EXPECT_EQ(directive("script-src"),
            "script-src 'self' 'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI=' "
            "'sha256-fhj3NzEbLcOy8mndeDlrA1HxT7Zu+oefdoyyMYGIPHg='");  // hashed as the browser parsed it: "a\nb"
  EXPECT_EQ(directive("style-src"), "style-src 'self' 'sha256-fJgEClQWV1hGkK4qHMO0KotTsVnMYMXTq7/suurGyUo='");
  EXPECT_EQ(policy.find("unsafe"), std::string::npos);
  EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos);
}

std::size_t occurrences(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(PagePolicy, TheServedPageHasAHashForEachOfItsScriptsAndStyles) {
  const net::HttpResponse res = panelPage({});
  const std::string policy = headerOf(res, "Content-Security-Policy");
  const std::string_view scripts = std::string_view(policy).substr(0, policy.find("; style-src"));
  EXPECT_GT(occurrences(*res.body, "<script"), 10u);
  EXPECT_EQ(occurrences(scripts, "'sha256-"), occurrences(*res.body, "<script"));
  EXPECT_EQ(occurrences(policy, "'sha256-") - occurrences(scripts, "'sha256-"), occurrences(*res.body, "<style"));
  EXPECT_EQ(policy.find("unsafe"), std::string::npos);
}

}  // namespace

namespace {

TEST(OpenCodes, EachWorksOnceWithinAMinuteAndOnlySixteenWait) {
  using namespace std::chrono_literals;
  tavelo::professor::OpenCodes codes;
  const tavelo::professor::OpenCodes::Clock::time_point t0{1h};
  const std::string fresh = codes.issue(t0);
  const std::string late = codes.issue(t0);
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_NE(fresh, late);
  EXPECT_TRUE(codes.redeem(fresh, t0 + 59s));
  EXPECT_FALSE(codes.redeem(fresh, t0 + 59s)) << "a second use";
  EXPECT_FALSE(codes.redeem(late, t0 + 60s)) << "after a minute";
  EXPECT_FALSE(codes.redeem(late, t0)) << "spent by the late try";
  EXPECT_FALSE(codes.redeem("", t0));
  std::vector<std::string> many;
  for (int i = 0; i < 17; ++i) many.push_back(codes.issue(t0));
  EXPECT_FALSE(codes.redeem(many.front(), t0)) << "pushed out by the seventeenth";
  EXPECT_TRUE(codes.redeem(many.back(), t0));
}

}  // namespace
