#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "base/crypto.h"
#include "base/files.h"
#include "base/flags.h"
#include "base/json.h"
#include "base/result.h"
#include "base/strings.h"
#include "base/url.h"
#include "base/utf8.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace std::chrono_literals;

namespace {

struct FlagCase {
  std::vector<std::string> args;
  FlagSet::Outcome outcome;
  std::string painel;
  bool abrir;
};

class FlagParsing : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagParsing, ReadsSingleDashOptions) {
  const FlagCase& c = GetParam();
  std::string painel = "127.0.0.1:8766";
  bool abrir = false;
  FlagSet flags("professor");
  flags.addString("painel", &painel, "endereco do painel");
  flags.addBool("abrir", &abrir, "abre");
  std::string error;
  EXPECT_EQ(flags.parse(c.args, error), c.outcome) << error;
  if (c.outcome == FlagSet::Outcome::ok) {
    EXPECT_EQ(painel, c.painel);
    EXPECT_EQ(abrir, c.abrir);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlagParsing,
    ::testing::Values(FlagCase{{}, FlagSet::Outcome::ok, "127.0.0.1:8766", false},
                      FlagCase{{"-painel=a:1"}, FlagSet::Outcome::ok, "a:1", false},
                      FlagCase{{"-painel", "b:2", "-abrir"}, FlagSet::Outcome::ok, "b:2", true},
                      FlagCase{{"--painel=c:3", "-abrir=false"}, FlagSet::Outcome::ok, "c:3", false},
                      FlagCase{{"-abrir=true"}, FlagSet::Outcome::ok, "127.0.0.1:8766", true},
                      FlagCase{{"-painel=", "-abrir"}, FlagSet::Outcome::ok, "", true},
                      FlagCase{{"-nada"}, FlagSet::Outcome::error, "", false},
                      FlagCase{{"-painel"}, FlagSet::Outcome::error, "", false},
                      FlagCase{{"-abrir=talvez"}, FlagSet::Outcome::error, "", false},
                      FlagCase{{"---painel=x"}, FlagSet::Outcome::error, "", false},
                      FlagCase{{"-h"}, FlagSet::Outcome::help, "", false}));

TEST(FlagUsage, ListsEveryOptionWithItsHelpAndDefault) {
  std::string painel = "127.0.0.1:8766";
  bool abrir = false;
  FlagSet flags("professor");
  flags.addString("painel", &painel, "endereco do painel (mantenha local)");
  flags.addBool("abrir", &abrir, "abre o painel no navegador");
  std::ostringstream out;
  flags.printUsage(out);
  EXPECT_NE(out.str().find("-abrir\n    \tabre o painel no navegador"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("endereco do painel (mantenha local) (default \"127.0.0.1:8766\")"), std::string::npos);
}

TEST(Utf8, CutsAndCountsByCharacter) {
  const std::string text = "\xC3\xA1\xC3\xA9i";  // two 2-byte characters and one ASCII
  EXPECT_EQ(countCodePoints(text), 3u);
  EXPECT_EQ(cutUtf8(text, 3), "\xC3\xA1");
  EXPECT_EQ(cutUtf8(text, 4), "\xC3\xA1\xC3\xA9");
  EXPECT_EQ(cutUtf8(text, 99), text);
  EXPECT_EQ(countCodePoints("\xFF" "a"), 2u);
  EXPECT_EQ(sanitizeUtf8("a\xFF" "b\xC3"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  EXPECT_EQ(sanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // no surrogates
}

TEST(Utf8, DecodesIntoCodePointsAndBack) {
  EXPECT_EQ(decodeUtf8("a\xC3\xA9\xF0\x9F\x98\x80"), (std::u32string{U'a', U'\u00e9', U'\U0001F600'}));
  EXPECT_EQ(decodeUtf8("\xFF" "b\xC3"), (std::u32string{U'\uFFFD', U'b', U'\uFFFD'})) << "each malformed byte";
  EXPECT_EQ(encodeUtf8(U"a\u00e9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(Utf8, JoinsKeyboardUnitsIntoCharacters) {
  char16_t high = 0;
  EXPECT_EQ(joinUtf16(high, u'a'), U'a');
  EXPECT_EQ(joinUtf16(high, 0xD83D), std::nullopt);
  EXPECT_EQ(joinUtf16(high, 0xDE00), U'\U0001F600');
  EXPECT_EQ(joinUtf16(high, 0xDE00), std::nullopt);  // a low half alone
  EXPECT_EQ(utf8Of(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

struct EscapeCase {
  std::string text;
  std::string escaped;
};

class LogEscaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(LogEscaping, EscapesWhatCouldForgeOrBreakALine) { EXPECT_EQ(escapeControls(GetParam().text), GetParam().escaped); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LogEscaping,
    ::testing::Values(EscapeCase{"", ""},
                      EscapeCase{"pc\n01\x1b[2J\\", "pc\\n01\\x1b[2J\\\\"},
                      EscapeCase{std::string("\r\t\0\x7f", 4), "\\r\\t\\x00\\x7f"},
                      EscapeCase{"a\xC2\x85" "b\xC2\x9B" "c\xC2\x80", "a\\u0085b\\u009bc\\u0080"},  // C1
                      EscapeCase{"x\xE2\x80\xA8y\xE2\x80\xA9", "x\\u2028y\\u2029"},
                      EscapeCase{"\xFF\xC3(", "\\xff\\xc3("},                     // malformed, cut short
                      EscapeCase{"\xC0\xAF\xED\xA0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},  // overlong, surrogate
                      EscapeCase{"\\u2028\\x41", "\\\\u2028\\\\x41"},             // escapes typed as text
                      // Printable text outside ASCII stays as it is, the first one past C1 included.
                      EscapeCase{"Sal\xC3\xA3o \xC2\xA0\xE2\x82\xAC\xE2\x80\xAA\xF0\x9F\x98\x80",
                                 "Sal\xC3\xA3o \xC2\xA0\xE2\x82\xAC\xE2\x80\xAA\xF0\x9F\x98\x80"}));

struct CutCase {
  std::string text;
  std::size_t maxBytes;
  std::string escaped;
};

class LogCutting : public ::testing::TestWithParam<CutCase> {};

TEST_P(LogCutting, CutsAfterWholeEscapesAndCharacters) {
  EXPECT_EQ(escapeForLog(GetParam().text, GetParam().maxBytes), GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogCutting,
    ::testing::Values(CutCase{"abcdef", 6, "abcdef"},
                      CutCase{"abcdefg", 6, "ab\\..."},
                      CutCase{"\xC3\xA1\xC3\xA1\xC3\xA1x", 7, "\xC3\xA1\xC3\xA1\xC3\xA1x"},
                      CutCase{"\xC3\xA1\xC3\xA1\xC3\xA1xy", 7, "\xC3\xA1\\..."},
                      CutCase{"a\x01" "bcdef", 9, "a\\x01\\..."},
                      CutCase{"\n\n\n", 5, "\\..."},
                      CutCase{"abc", 0, "\\..."}));

TEST(Utf8, PeerTextInALogLineIsBoundedByDefault) {
  const std::string flood(1 << 20, '\x01');
  const std::string escaped = escapeForLog(flood);
  EXPECT_LE(escaped.size(), kLogTextMax);
  EXPECT_GT(escaped.size(), kLogTextMax - 4);
  EXPECT_TRUE(escaped.ends_with(kCutMarker));
}

TEST(Strings, TrimsAndComparesWithoutCase) {
  EXPECT_EQ(trim("  \tabc \r\n"), "abc");
  EXPECT_TRUE(iequals("Wi-Fi", "wi-fi"));
  EXPECT_TRUE(icontains("Conexao Sem Fio 2", "sem fio"));
  EXPECT_EQ(parseInt("-12"), -12);
  EXPECT_FALSE(parseInt("12a"));
  EXPECT_FALSE(parseInt(""));
  EXPECT_TRUE(constantTimeEquals("abc", "abc"));
  EXPECT_FALSE(constantTimeEquals("abc", "abd"));
  EXPECT_FALSE(constantTimeEquals("abc", "abcd"));
}

TEST(Crypto, Pbkdf2MatchesKnownVectors) {
  EXPECT_EQ(hexEncode(crypto::pbkdf2HmacSha256("password", "salt", 1, 32)),
            "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
  EXPECT_EQ(hexEncode(crypto::pbkdf2HmacSha256("password", "salt", 4096, 32)),
            "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

TEST(Crypto, Base64RoundTripsEveryPaddingLength) {
  for (std::string data : {"", "a", "ab", "abc", "abcd"}) {
    auto decoded = crypto::base64Decode(crypto::base64Encode(data));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, data);
  }
  EXPECT_EQ(crypto::base64Encode("ab"), "YWI=");
  EXPECT_FALSE(crypto::base64Decode("YWI"));
  EXPECT_EQ(crypto::randomHex(6).size(), 12u);
}

TEST(Files, AtomicWriteReplacesWithModeAndLeavesNoTemporary) {
  TempDir dir;
  const auto file = dir.path() / "segredo.txt";
  ASSERT_FALSE(writeFileAtomic(file, "um", kModePublic));
  ASSERT_FALSE(writeFileAtomic(file, "dois", kModeSecret));
  EXPECT_EQ(readFile(file), "dois");
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_TRUE(writeFileAtomic(dir.path() / "nao-existe" / "x", "y", kModePublic));
}

TEST(Files, RemovesOnlyTheTemporariesACrashLeft) {
  TempDir dir;
  for (const char* name : {"sites.json.tmp-123456789", "nomes.json.tmp-7", "sites.json", "notas.tmp-abc", "x.tmp-", ".tmp-5",
                           "a.tmp-1234567890"})
    ASSERT_FALSE(writeFileAtomic(dir.path() / name, "x", kModePublic)) << name;
  std::filesystem::create_directory(dir.path() / "entregas");
  ASSERT_FALSE(writeFileAtomic(dir.path() / "entregas" / "b.tmp-1", "x", kModePublic));
  EXPECT_EQ(removeStaleTemporaries(dir.path()), 2);
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"sites.json", "notas.tmp-abc", "x.tmp-", ".tmp-5", "a.tmp-1234567890", "entregas"}));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "entregas" / "b.tmp-1")) << "nothing below the folder";
  EXPECT_EQ(removeStaleTemporaries(dir.path() / "nao-existe"), 0);
}

TEST(Url, ReadsTheFirstValueOfAQueryParameter) {
  EXPECT_EQ(queryParam("a=1&token=ab%2Bc+d&token=zz", "token"), "ab+c d");
  EXPECT_EQ(queryParam("token=", "token"), "");
  EXPECT_FALSE(queryParam("tokens=1", "token"));
  EXPECT_FALSE(queryParam("token=%zz", "token"));
  EXPECT_FALSE(queryParam("token=%2", "token"));
  EXPECT_EQ(unescapeQueryComponent(escapeQueryComponent("a b&c/é")), "a b&c/é");
}

TEST(Json, MatchesKeysExactlyFirstThenWithoutCase) {
  auto doc = json::parse(R"({"Text":"a","text":"b","HOST":"h"})");
  ASSERT_TRUE(doc);
  std::string text, host;
  EXPECT_TRUE(json::readString(*doc, "text", text));
  EXPECT_TRUE(json::readString(*doc, "host", host));
  EXPECT_EQ(text, "b");
  EXPECT_EQ(host, "h");
  std::int64_t n = 7;
  EXPECT_FALSE(json::readInt(*json::parse(R"({"d":1.5})"), "d", n));
  EXPECT_TRUE(json::readInt(*json::parse(R"({"d":null})"), "d", n));
  EXPECT_EQ(n, 7);
  EXPECT_FALSE(json::parse("{"));
}

TEST(Json, IntegerMembersReadOnlyWithinTheSignedRange) {
  struct Case {
    const char* doc;
    bool accepted;
    std::int64_t value;
  };
  const Case cases[] = {
      {R"({"d":9223372036854775807})", true, INT64_MAX},
      {R"({"d":-9223372036854775808})", true, INT64_MIN},
      {R"({"d":9223372036854775808})", false, 7},  // one above: refused, never wrapped
      {R"({"d":18446744073709551615})", false, 7},
  };
  for (const auto& c : cases) {
    std::int64_t n = 7;
    EXPECT_EQ(json::readInt(*json::parse(c.doc), "d", n), c.accepted) << c.doc;
    EXPECT_EQ(n, c.value) << c.doc;
  }
}

TEST(Json, QuotedTextReadsBackAsTheSanitisedText) {
  // Escapes at either end and next to each other, characters of every length, malformed bytes
  // between plain runs: each must read back as the text with U+FFFD for what was malformed.
  const std::string cases[] = {
      "",
      "plain text only",
      "\"\\\n\r\t\x01\x1f\x7f",
      "a\"b\\c",
      "\xC3\xA1 \xE2\x82\xAC \xF0\x9F\x98\x80 end",
      "cut \xC3",
      "\xFF\xFEmid\xED\xA0\x80\"",
  };
  for (const std::string& text : cases) {
    std::string out = "x";
    json::appendQuoted(out, text);
    auto back = json::parse(std::string_view(out).substr(1));
    ASSERT_TRUE(back && back->is_string()) << out;
    EXPECT_EQ(back->get<std::string>(), sanitizeUtf8(text)) << out;
  }
  std::string controls;
  json::appendQuoted(controls, "\x01\n");
  EXPECT_EQ(controls, "\"\\u0001\\n\"");
}

TEST(Json, FormatsNumbersShortest) {
  EXPECT_EQ(json::formatNumber(0.5), "0.5");
  EXPECT_EQ(json::formatNumber(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(json::formatNumber(1e-7), "1e-7");
  EXPECT_EQ(json::formatNumber(1e21), "1e+21");
  EXPECT_EQ(json::formatNumber(120), "120");
}

// A text returned as the failure never reads as the value of a Result<std::string>, and a
// failure with no explanation still holds no value.
TEST(Result, KeepsTheValueAndTheFailureApart) {
  const Result<std::string> text = std::string("conteudo");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "conteudo");
  EXPECT_EQ(text.error(), "");

  const Result<std::string> failed = Failure{"nao foi possivel ler"};
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error(), "nao foi possivel ler");
  EXPECT_EQ(failed.valueOr("nada"), "nada");
  EXPECT_FALSE(Result<std::string>(Failure{""}).ok());
}

TEST(Result, HandsOnAMoveOnlyValueAsItsBaseType) {
  struct Base {
    virtual ~Base() = default;
    virtual int id() const { return 1; }
  };
  struct Derived final : Base {
    int id() const override { return 2; }
  };
  auto make = []() -> Result<std::unique_ptr<Base>> { return std::make_unique<Derived>(); };
  auto made = make();
  ASSERT_TRUE(made);
  std::unique_ptr<Base> owned = std::move(*made);
  EXPECT_EQ(owned->id(), 2);
}

}  // namespace
