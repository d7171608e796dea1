#include <gtest/gtest.h>

#include "base/files.h"
#include "professor/panel/page.h"
#include "professor/panel/static_file.h"
#include "professor/panel/web_files.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;
using namespace std::chrono;

namespace {

TEST(ByteRanges, ReadsOneRangeAndIgnoresWhatItCannotServe) {
  struct Case {
    const char* header;
    std::size_t size;
    std::optional<std::pair<std::size_t, std::size_t>> range;  // first, length; (0,0) unsatisfiable
  };
  using R = std::pair<std::size_t, std::size_t>;
  for (const Case& c : std::vector<Case>{
           {"bytes=0-9", 100, R{0, 10}},
           {"bytes=90-", 100, R{90, 10}},
           {"bytes=90-500", 100, R{90, 10}},
           {"bytes=-30", 100, R{70, 30}},
           {"bytes=-300", 100, R{0, 100}},
           {"bytes=100-", 100, R{0, 0}},
           {"bytes=-0", 100, R{0, 0}},
           {"bytes=5-2", 100, std::nullopt},
           {"bytes=0-1,5-6", 100, std::nullopt},
           {"bytes=a-b", 100, std::nullopt},
           {"bytes=--1", 100, std::nullopt},
           {"items=0-1", 100, std::nullopt},
           {"", 100, std::nullopt},
       }) {
    auto got = requestedRange(c.header, c.size);
    ASSERT_EQ(got.has_value(), c.range.has_value()) << c.header;
    if (got) {
      EXPECT_EQ(R(got->first, got->length), *c.range) << c.header;
    }
  }
}

TEST(HttpDates, WriteAndReadTheFixedForm) {
  const system_clock::time_point t = sys_seconds(784111777s);
  EXPECT_EQ(httpDate(t), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), t);
  EXPECT_EQ(parseHttpDate(httpDate(sys_seconds(1709251199s))), sys_seconds(1709251199s));  // 29 Feb 2024
  for (const char* bad : {"Sunday, 06-Nov-94 08:49:37 GMT", "Sun, 31 Feb 1994 08:49:37 GMT",
                          "Sun, 06 Nox 1994 08:49:37 GMT", "Sun, 06 Nov 1994 24:49:37 GMT", ""})
    EXPECT_FALSE(parseHttpDate(bad)) << bad;
}

struct ServedFile : ::testing::Test {
  TempDir dir;
  std::filesystem::path file = dir.path() / "foto.jpg";
  void SetUp() override { ASSERT_FALSE(writeFileAtomic(file, "0123456789", 0644)); }

  net::HttpResponse get(net::Headers headers) {
    net::HttpRequest r;
    r.method = "GET";
    r.headers = std::move(headers);
    return serveFile(r, file);
  }
  static std::string header(const net::HttpResponse& res, const std::string& name) {
    for (const auto& [k, v] : res.headers)
      if (k == name) return v;
    return {};
  }
};

TEST_F(ServedFile, AnswersRangesAndConditionalRequests) {
  auto whole = get({});
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(*whole.body, "0123456789");
  EXPECT_EQ(whole.contentType, "image/jpeg");
  const std::string lastModified = header(whole, "Last-Modified");
  ASSERT_FALSE(lastModified.empty());

  auto part = get({{"Range", "bytes=2-4"}});
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(*part.body, "234");
  EXPECT_EQ(header(part, "Content-Range"), "bytes 2-4/10");

  auto beyond = get({{"Range", "bytes=10-"}});
  EXPECT_EQ(beyond.status, 416);
  EXPECT_EQ(header(beyond, "Content-Range"), "bytes */10");

  EXPECT_EQ(get({{"Range", "bytes=2-4"}, {"If-Range", "Mon, 01 Jan 2001 00:00:00 GMT"}}).status, 200);
  EXPECT_EQ(get({{"If-Modified-Since", lastModified}}).status, 304);
  EXPECT_EQ(get({{"If-Modified-Since", "Mon, 01 Jan 2001 00:00:00 GMT"}}).status, 200);
}

TEST_F(ServedFile, MissingFilesAndFoldersAre404) {
  EXPECT_EQ(serveFile({}, dir.path() / "nada.jpg").status, 404);
  EXPECT_EQ(serveFile({}, dir.path()).status, 404);
}

TEST(FileInside, KeepsNamesInsideTheirFolder) {
  TempDir dir;
  EXPECT_EQ(fileInside(dir.path(), "a.jpg"), std::filesystem::weakly_canonical(dir.path()) / "a.jpg");
  for (const char* bad : {"", ".", "..", "../a.jpg", "b/a.jpg", "b\\a.jpg"}) EXPECT_FALSE(fileInside(dir.path(), bad)) << bad;
  EXPECT_FALSE(fileInside(dir.path(), std::string_view("a\0.jpg", 6)));
}

TEST(PanelPage, InlinesEachNamedFile) {
  auto lookup = [](std::string_view name) -> std::optional<std::string_view> {
    if (name == "a.css") return "body{}";
    if (name == "b.js") return "let x = 1;";
    return std::nullopt;
  };
  EXPECT_EQ(assemblePage("<style><!--#inline a.css--></style><script><!--#inline b.js--></script>", lookup),
            "<style>body{}</style><script>let x = 1;</script>");
  EXPECT_FALSE(assemblePage("<!--#inline c.js-->", lookup));
  EXPECT_FALSE(assemblePage("<!--#inline a.css", lookup));
}

TEST(PanelPage, TheEmbeddedPageIsCompleteAndServedFromMemory) {
  auto res = panelPage({});
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(res.contentType, "text/html; charset=utf-8");
  ASSERT_TRUE(res.body);
  EXPECT_EQ(res.body->find("<!--#inline"), std::string::npos);
  EXPECT_NE(res.body->find("<title>Tavelo</title>"), std::string::npos);
  EXPECT_NE(res.body->find(*web::file("start.js")), std::string::npos);
  EXPECT_EQ(panelPage({}).body.get(), res.body.get());
  ASSERT_EQ(res.headers.size(), 1u);
  EXPECT_EQ(res.headers[0].first, "Content-Security-Policy");
  EXPECT_NE(res.headers[0].second.find("default-src 'self'"), std::string::npos);
}

TEST(PanelPage, CapabilitiesFilesCarryTheirFolderSoNoTwoCollide) {
  EXPECT_TRUE(web::file("block/block.js"));
  EXPECT_TRUE(web::file("help_page/ajuda.html"));
  EXPECT_TRUE(web::file("features/layout.js"));
  EXPECT_FALSE(web::file("block.js")) << "only the page shell's files go by their bare names";
  EXPECT_TRUE(web::file("cards.js"));
}

TEST(PanelPage, AFurtherPageIsAssembledOnceWithItsOwnPolicy) {
  const auto help = assembledPage("help_page/ajuda.html");
  auto res = help({});
  ASSERT_TRUE(res.body);
  EXPECT_EQ(res.contentType, "text/html; charset=utf-8");
  EXPECT_EQ(res.body->find("<!--#inline"), std::string::npos);
  EXPECT_NE(res.body->find(*web::file("help_page/ajuda.js")), std::string::npos);
  EXPECT_NE(res.body->find(*web::file("panel.css")), std::string::npos) << "the panel's theme";
  EXPECT_EQ(help({}).body.get(), res.body.get());
  ASSERT_EQ(res.headers.size(), 1u);
  EXPECT_EQ(res.headers[0].second, pagePolicy(*res.body));
  const std::string& policy = res.headers[0].second;
  const std::size_t styles = policy.find("style-src");
  const std::string styleSources = policy.substr(styles, policy.find(';', styles) - styles);
  EXPECT_NE(styleSources.find("'sha256-"), styleSources.rfind("'sha256-")) << "both its style elements: " << styleSources;

  auto missing = assembledPage("nada.html")({});
  ASSERT_TRUE(missing.body);
  EXPECT_NE(missing.body->find("Painel indisponivel"), std::string::npos);
}

}  // namespace
