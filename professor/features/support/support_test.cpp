#include <gtest/gtest.h>

#include "base/files.h"
#include "base/json.h"
#include "base/local_time.h"
#include "professor/features/support/log_tail.h"
#include "professor/features/support/support_api.h"
#include "professor/features/support/support_service.h"
#include "professor/features/support/technical_report.h"
#include "professor_console.h"

using namespace tavelo;
using namespace tavelo::professor;
namespace fs = std::filesystem;

namespace {

const LogSecrets kSecrets{
    .literals = {"Kp4nelKey0123456789", "t0kenPairing42"},
    .userNames = {"maria.silva", "x"},
    .ownAddresses = {"192.168.7.1"},
};

TEST(SupportLog, MasksSecretsAddressesAndStudentsAndDropsCommandLines) {
  struct Case {
    const char* line;
    const char* shown;  // null: the line is left out
  };
  const Case cases[] = {
      {"2027/01/02 10:00:00 senha=abc123 definida", "2027/01/02 10:00:00 senha=*** definida"},
      {"cfg TOKEN: abcd efg", "cfg TOKEN: *** efg"},
      {"Fingerprint  a1:b2 libhash=zz LibSalt=yy", "Fingerprint  *** libhash=*** LibSalt=***"},
      {"contato <prof.maria@escola.sp.gov.br> pediu", "contato <***@***> pediu"},
      {"x@y.com", "***@***"},
      {"agente 10.0.0.23:51234 conectou; painel em 192.168.7.1 e 127.0.0.1", "agente *.*.*.*:51234 conectou; painel em 192.168.7.1 e 127.0.0.1"},
      {"versao 1.33 de 2027", "versao 1.33 de 2027"},
      {"abrindo /?k=Kp4nelKey0123456789 com t0kenPairing42", "abrindo /?k=*** com ***"},
      {"PC-07: usuario MARIA.SILVA entrou", "PC-07: usuario *** entrou"},
      {"job 3: Exec dir c:\\ em 2 notebooks", nullptr},
      {"EXEC rm", nullptr},
      {"comando executado", "comando executado"},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto lines = lastLogLinesOfText(std::string(c.line) + "\r\n", 10, kSecrets);
    if (!c.shown) {
      EXPECT_TRUE(lines.empty()) << c.line;
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_EQ(lines[0], c.shown);
  }
  auto cut = lastLogLinesOfText(std::string(400, 'a') + "\n" + std::string(299, 'b') + "\xc3\xa7\n", 10, kSecrets);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0], std::string(300, 'a'));
  EXPECT_EQ(cut[1], std::string(299, 'b')) << "a letter is never cut in half";
  auto huge = lastLogLinesOfText("senha=" + std::string(200000, 'z') + " " + std::string(200000, 'q') + "@x.com", 10, kSecrets);
  ASSERT_EQ(huge.size(), 1u) << "a line of 400 KB without a line feed is masked without harm";
  EXPECT_EQ(huge[0], "senha=***");
  EXPECT_EQ(lastLogLinesOfText("um\ndois\ntres\n", 2, kSecrets), (std::vector<std::string>{"dois", "tres"}));
}

TEST(SupportLog, ALargeLogContributesOnlyItsLast128KiB) {
  TempDir dir;
  std::string text;
  for (int i = 0; text.size() < (1u << 20); ++i) text += "linha " + std::to_string(i) + " do painel\n";
  ASSERT_FALSE(writeFileAtomic(dir.path() / "professor.log", text, kModePublic));
  auto lines = lastLogLines(dir.path() / "professor.log", 1000000, {});
  std::size_t bytes = 0;
  for (const auto& l : lines) bytes += l.size() + 1;
  EXPECT_LE(bytes, kLogTailBytes);
  EXPECT_GT(bytes, kLogTailBytes - 100);
  const std::string tail = text.substr(text.size() - kLogTailBytes);
  EXPECT_EQ(lines.back() + "\n", text.substr(text.rfind("linha ")));
  EXPECT_EQ(tail.find(lines[1]), tail.find('\n') + 1) << "the second line is the first whole one of the tail";
  EXPECT_TRUE(lastLogLines(dir.path() / "missing.log", 150, {}).empty());
}

TEST(SupportReport, GroupsTheNotebooksByStateAndVersionInByteOrder) {
  ReportFacts facts{.generated = 0, .consoleVersion = "1.33", .system = "Windows 11 Pro 23H2 build 22631", .country = "AR",
                    .timeZone = "Argentina Standard Time", .logLines = {"a", "b"}};
  for (int i = 0; i < 20; ++i) {
    const bool online = i < 15;
    facts.notebooks.push_back({online || i == 15 ? "1.33" : "1.30", "Ethernet", "Professional", online});
  }
  const std::string report = technicalReport(facts);
  const std::string expectedAfterDate =
      "Painel 1.33\n"
      "Windows do professor: Windows 11 Pro 23H2 build 22631\n"
      "Pais/fuso: AR / Argentina Standard Time\n"
      "Notebooks: 20 conhecidos, 15 online\n"
      "  4x offline | agente 1.30 | Ethernet | Windows Professional\n"
      "  1x offline | agente 1.33 | Ethernet | Windows Professional\n"
      "  15x online | agente 1.33 | Ethernet | Windows Professional\n"
      "\nUltimos registros do painel:\na\nb\n";
  const std::size_t firstLine = report.find('\n');
  EXPECT_EQ(report.substr(firstLine + 1), expectedAfterDate);
  const std::tm t = localTime(0);
  char date[128];
  std::snprintf(date, sizeof date, "Gerado em %02d/%02d/%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour,
                t.tm_min, t.tm_sec);
  EXPECT_EQ(report.substr(0, firstLine), date);
}

TEST(SupportService, TurnsEachAnswerIntoTheTeachersMessage) {
  struct Case {
    net::HttpsReply reply;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {{.answered = false, .error = "conexao: recusada"}, 502, R"({"error":"sem conexão com o suporte: verifique a internet"})"},
      {{.answered = true, .status = 429}, 429, R"({"error":"muitas mensagens: tente de novo daqui a uma hora"})"},
      {{.answered = true, .status = 400, .body = R"({"erro":"email_invalido"})"}, 400, R"({"error":"confira o e-mail de contato"})"},
      {{.answered = true, .status = 400, .body = R"({"erro":"outro"})"}, 502, R"({"error":"o suporte não respondeu; tente de novo"})"},
      {{.answered = true, .status = 200, .body = R"({"protocolo":"S-2027-17","x":1})"}, 200, R"({"protocolo":"S-2027-17"})"},
      {{.answered = true, .status = 200, .body = R"({"protocolo":4711})"}, 200, R"({"protocolo":4711})"},
      {{.answered = true, .status = 200, .body = "<html>"}, 200, R"({"protocolo":""})"},
      {{.answered = true, .status = 302, .body = R"({"protocolo":"X"})"}, 502, R"({"error":"o suporte não respondeu; tente de novo"})"},
      {{.answered = true, .status = 503}, 502, R"({"error":"o suporte não respondeu; tente de novo"})"},
  };
  for (const Case& c : cases) {
    auto res = supportOutcome(c.reply);
    EXPECT_EQ(res.status, c.status) << c.reply.status;
    EXPECT_EQ(bodyOf(res), c.body);
    EXPECT_EQ(res.contentType, "application/json; charset=utf-8");
  }
}

TEST(SupportService, AddressComesFromTheSettingsOnlyWhenItIsHttps) {
  TempDir dir;
  const fs::path file = dir.path() / "suporte.json";
  EXPECT_EQ(supportUrl(file), kDefaultSupportUrl);
  struct Case {
    const char* settings;
    const char* url;
  };
  const Case cases[] = {
      {R"({"url":"https://ajuda.escola.example/api/suporte"})", "https://ajuda.escola.example/api/suporte"},
      {R"({"url":"https://127.0.0.1:8443/suporte"})", "https://127.0.0.1:8443/suporte"},
      {R"({"url":"http://ajuda.escola.example/suporte"})", kDefaultSupportUrl},
      {R"({"url":"https://user:pw@ajuda.example/suporte"})", kDefaultSupportUrl},
      {R"({"url":"https://ajuda.example:99999/suporte"})", kDefaultSupportUrl},
      {R"({"url":7})", kDefaultSupportUrl},
      {"{", kDefaultSupportUrl},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(writeFileAtomic(file, c.settings, kModePublic));
    EXPECT_EQ(supportUrl(file), c.url) << c.settings;
  }
}

// The console's route with the service replaced by a recorder.
struct SupportRoute {
  std::vector<std::string> sent;
  SupportDesk desk{
      .report = [] { return std::string("RELATORIO\n"); },
      .host = "sala-prof",
      .version = "1.33",
      .country = [] { return std::string("BR"); },
      .send = [this](const std::string& body) {
        sent.push_back(body);
        return net::HttpsReply{.answered = true, .status = 200, .body = R"({"protocolo":"P1"})"};
      },
  };
  net::HttpResponse call(const char* method, std::string body = {}) { return apiSupport(request(method, std::move(body)), desk); }
};

TEST(SupportApi, NeedsTenLettersAndSendsTheReportOnlyWhenAsked) {
  SupportRoute route;
  const std::string refusal = R"j({"error":"descreva o que aconteceu (pelo menos 10 letras)"})j";
  struct Case {
    const char* method;
    const char* body;
    const char* sent;  // what reached the service, or null for a refusal
  };
  const Case cases[] = {
      {"POST", R"({"texto":"  abcdefghi  ","contato":"a@b.co","relatorio":true})", nullptr},
      {"POST", "{\"texto\":\"\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\",\"contato\":\"\"}", nullptr},
      {"POST", R"({"texto":12345678901})", nullptr},
      {"POST", "nada", nullptr},
      {"PUT", R"({"texto":"abcdefghijk"})", nullptr},
      {"POST", R"({"texto":" abcdefghij ","contato":" prof@escola.br ","relatorio":true})",
       R"({"texto":"abcdefghij","contato":"prof@escola.br","relatorio":"RELATORIO\n","host":"sala-prof","versao":"1.33","pais":"BR"})"},
      {"POST", R"({"texto":"a tela travou","contato":"","relatorio":false})",
       R"({"texto":"a tela travou","contato":"","host":"sala-prof","versao":"1.33","pais":"BR"})"},
  };
  for (const Case& c : cases) {
    route.sent.clear();
    auto res = route.call(c.method, c.body);
    if (!c.sent) {
      EXPECT_EQ(res.status, 400) << c.body;
      EXPECT_EQ(bodyOf(res), refusal);
      EXPECT_TRUE(route.sent.empty()) << c.body;
      continue;
    }
    EXPECT_EQ(bodyOf(res), R"({"protocolo":"P1"})");
    ASSERT_EQ(route.sent.size(), 1u);
    EXPECT_EQ(route.sent[0], c.sent);
  }
  EXPECT_EQ(bodyOf(route.call("GET")), R"({"relatorio":"RELATORIO\n"})");
}

TEST(SupportApi, PreviewNamesTheRegionAndTheRoomAndLeavesNoSecret) {
  Room<> room;
  const fs::path dir = room.dir.path();
  room.os.list = {adapter("eth0", {{192, 168, 7, 1}})};
  ASSERT_FALSE(writeFileAtomic(dir / "token.txt", "tok3nDaSala99\n", kModeSecret));
  ASSERT_FALSE(writeFileAtomic(dir / "painel.chave", "ch4veDoPainel77", kModeSecret));
  room.agent("a1")->with([](AgentState& s) { s.info.User = "joana.aluna"; });
  ASSERT_FALSE(writeFileAtomic(dir / "professor.log",
                               "2027/01/02 08:00:00 painel em 192.168.7.1 chave ch4veDoPainel77\n"
                               "2027/01/02 08:00:01 agente 10.0.0.9 (joana.aluna) token tok3nDaSala99\n",
                               kModePublic));
  ASSERT_EQ(room.post("/api/regiao", R"({"pais":"cl","fuso":"Pacific SA Standard Time"})").status, 200);
  auto res = room.get("/api/suporte");
  ASSERT_EQ(res.status, 200);
  std::string report;
  ASSERT_TRUE(json::readString(*json::parse(bodyOf(res)), "relatorio", report));
  EXPECT_NE(report.find("\nWindows do professor: Windows 11 Pro 23H2 build 22631\nPais/fuso: CL / Pacific SA Standard Time\n"
                        "Notebooks: 3 conhecidos, 2 online\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\nUltimos registros do painel:\n2027/01/02 08:00:00 painel em 192.168.7.1 chave ***\n"
                        "2027/01/02 08:00:01 agente *.*.*.* (***) token ***\n"),
            std::string::npos)
      << report;
  for (const char* secret : {"ch4veDoPainel77", "tok3nDaSala99", "joana", "10.0.0.9"}) EXPECT_EQ(report.find(secret), std::string::npos) << secret;
}

}  // namespace
