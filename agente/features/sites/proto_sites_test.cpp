#include "proto/sites.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoSites, TextTravelsInTextAndAnEmptyOneIsLeftOut) {
  expectWireCases<std::string>({{"jogos.example\nredes.example", R"({"t":"cmd","c":"sites","text":"jogos.example\nredes.example"})"},
                                {"", R"({"t":"cmd","c":"sites"})"}},
                               toSitesCommand, readSitesCommand);
  expectRefused({R"({"t":"cmd","c":"closebrowsers"})"}, readSitesCommand);
  EXPECT_EQ(encode(toCloseBrowsersCommand()), R"({"t":"cmd","c":"closebrowsers"})");
  EXPECT_FALSE(isCloseBrowsersCommand(toSitesCommand("x.example")));
}

TEST(ProtoSites, SitesTextForms) {
  struct Case {
    std::vector<std::string> blocked;
    std::optional<ExamSites> exam;
    std::string text;
  };
  const std::vector<Case> cases{
      {{"a.example", "b.example"}, std::nullopt, "a.example\nb.example"},
      {{}, std::nullopt, ""},
      {{}, ExamSites{2000, 1000, {"prova.example"}}, "#prova 2000\n#relogio 1000\nprova.example\n#bloqueio\n"},
      {{"a.example"}, ExamSites{2000, 1000, {"p.example", "q.example"}},
       "#prova 2000\n#relogio 1000\np.example\nq.example\n#bloqueio\na.example"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatSitesText(c.blocked, c.exam), c.text);
}

TEST(ProtoSites, SiteHostIsTheBareHost) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {" HTTPS://Www.Escola.Example:8443/aula?x=1#y ", "www.escola.example"},
      {"..escola.example..", "escola.example"},
      {"ftp://Arquivos.Example", "arquivos.example"},
      {"...", ""},
  };
  for (const auto& [entry, host] : cases) EXPECT_EQ(siteHost(entry), host) << entry;
}
