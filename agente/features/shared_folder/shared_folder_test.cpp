// The notebook's shared-folder mirror: what it uploads, asks for and removes, with a fake clock.
#include <gtest/gtest.h>

#include <fstream>

#include "agente/features/shared_folder/shared_mirror.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace tavelo::agente::features::shared_folder {
namespace {

struct Mirroring {
  Mirroring() : mirror(makeMirror()) { fs::create_directories(folder()); }
  std::unique_ptr<SharedMirror> makeMirror() {
    return std::make_unique<SharedMirror>(
        dir.path() / "pasta compartilhada", dir.path() / "estado" / "pasta.json",
        SharedMirror::Hooks{.upload =
                                [this](const fs::path&, const std::string& name, const std::string& base) {
                                  uploads.push_back(name);
                                  bases.push_back(base);
                                  return files::UploadResult{.ok = true, .stored = storeAs.empty() ? name : storeAs,
                                                             .version = "v-" + name};
                                },
                            .want = [this](const std::vector<std::string>& names) { wanted.push_back(names); },
                            .now = [this] { return now; }});
  }
  // A new session helper: only the state file carries over.
  void restart() { mirror = makeMirror(); }
  fs::path folder() const { return dir.path() / "pasta compartilhada"; }
  // A file last written well before the scans that look at it.
  void write(const std::string& name, const std::string& text, std::chrono::seconds age = 10s) {
    std::ofstream(folder() / name, std::ios::binary) << text;
    fs::last_write_time(folder() / name, fs::file_time_type::clock::now() - age);
  }
  void scanTwice() {
    mirror->scanOnce(fs::file_time_type::clock::now());
    mirror->scanOnce(fs::file_time_type::clock::now());
  }

  TempDir dir;
  SharedMirror::Steady::time_point now = SharedMirror::Steady::now();
  std::vector<std::string> uploads, bases;
  std::string storeAs;  // the name the fake console stores the next uploads under
  std::vector<std::vector<std::string>> wanted;
  std::unique_ptr<SharedMirror> mirror;
};

TEST(SharedMirror, UploadsOnlyAfterTheFirstListAndOncePerChange) {
  Mirroring m;
  m.write("novo.txt", "abc");
  m.write("desktop.ini", "x");
  m.write("~$aula.docx", "x");
  m.scanTwice();
  EXPECT_TRUE(m.uploads.empty()) << "nothing before the console's list";
  m.mirror->reconcile("{}");
  m.scanTwice();
  m.scanTwice();
  EXPECT_EQ(m.uploads, std::vector<std::string>{"novo.txt"});
  m.write("novo.txt", "abc", 5s);  // touched: same size and content, new time
  m.scanTwice();
  EXPECT_EQ(m.uploads, std::vector<std::string>{"novo.txt"});
  m.write("novo.txt", "abd", 4s);  // changed within the same size
  m.scanTwice();
  EXPECT_EQ(m.uploads, (std::vector<std::string>{"novo.txt", "novo.txt"}));
  EXPECT_EQ(m.bases.back(), "v-novo.txt") << "made from the version the console stored";
}

TEST(SharedMirror, AsksForMissingOrOlderCopiesButNotForTheStudentsChanges) {
  Mirroring m;
  m.write("igual.txt", "abc");
  m.write("antigo.txt", "v1");
  m.mirror->reconcile(R"({"igual.txt":3,"antigo.txt":2,"falta.pdf":9})");
  EXPECT_EQ(m.wanted, (std::vector<std::vector<std::string>>{{"falta.pdf"}}));
  m.mirror->reconcile(R"({"igual.txt":3,"antigo.txt":5})");  // the teacher changed it
  EXPECT_EQ(m.wanted.back(), std::vector<std::string>{"antigo.txt"});
  EXPECT_TRUE(m.mirror->mayReplace(m.folder() / "antigo.txt"));
  m.write("igual.txt", "mudei", 3s);  // the student's change, not stored by the console yet
  m.mirror->reconcile(R"({"igual.txt":4})");
  EXPECT_EQ(m.wanted.back(), std::vector<std::string>{"antigo.txt"}) << "no new request";
  EXPECT_FALSE(m.mirror->mayReplace(m.folder() / "igual.txt"));
  m.mirror->reconcile("não é json");
}

TEST(SharedMirror, RemovesOnlyWhatTheConsoleHadAndDropped) {
  Mirroring m;
  m.write("apagado.txt", "abc");
  m.write("mudado.txt", "abc");
  m.mirror->reconcile(R"({"apagado.txt":3,"mudado.txt":3})");
  m.write("do-aluno.txt", "meu");
  m.scanTwice();
  m.scanTwice();
  ASSERT_EQ(m.uploads, std::vector<std::string>{"do-aluno.txt"});
  m.write("mudado.txt", "abcd", 3s);
  m.now += 121s;
  m.mirror->reconcile("{}");  // the teacher removed both; the console never stored the student's file
  EXPECT_FALSE(fs::exists(m.folder() / "apagado.txt"));
  EXPECT_TRUE(fs::exists(m.folder() / "mudado.txt")) << "changed by the student since";
  EXPECT_TRUE(fs::exists(m.folder() / "do-aluno.txt"));
  m.scanTwice();
  std::sort(m.uploads.begin() + 1, m.uploads.end());
  EXPECT_EQ(m.uploads, (std::vector<std::string>{"do-aluno.txt", "do-aluno.txt", "mudado.txt"}))
      << "the changed copy and the file the console lost are sent again";
}

// After a helper restart the state file decides; no stale copy ever goes over the console's newer one.
TEST(SharedMirror, AfterARestartTheLastSyncDecidesFetchUploadOrKeepBoth) {
  struct Case {
    const char* what;
    const char* localAfter;  // the local copy when the helper starts again (nullptr: as synced)
    const char* hubVersion;  // the console's version in its next list ("v1": as synced)
    int hubSize;
    std::vector<std::string> wanted, uploads, bases;
    std::vector<std::string> filesAfter;
  } cases[] = {
      {"stale copy, console changed", nullptr, "v2", 3, {"aula.txt"}, {}, {}, {"aula.txt"}},
      {"stale copy, console changed, other size", nullptr, "v2", 7, {"aula.txt"}, {}, {}, {"aula.txt"}},
      {"student changed, console not", "minha", "v1", 3, {}, {"aula.txt"}, {"v1"}, {"aula.txt"}},
      {"both changed", "minha", "v2", 3, {}, {"aula.txt"}, {"v1"}, {"aula (PC1).txt"}},
      {"only touched", "abc", "v1", 3, {}, {}, {}, {"aula.txt"}},
  };
  for (const Case& c : cases) {
    Mirroring m;
    m.write("aula.txt", "abc", 30s);
    m.mirror->reconcile(R"({"aula.txt":3})", R"({"aula.txt":"v1"})");
    m.restart();
    if (c.localAfter) m.write("aula.txt", c.localAfter, 10s);
    if (std::string(c.what) == "both changed") m.storeAs = "aula (PC1).txt";  // the console kept its own
    m.mirror->reconcile("{\"aula.txt\":" + std::to_string(c.hubSize) + "}", std::string(R"({"aula.txt":")") + c.hubVersion + "\"}");
    m.scanTwice();
    m.scanTwice();
    EXPECT_EQ(m.wanted.empty() ? std::vector<std::string>{} : m.wanted.back(), c.wanted) << c.what;
    EXPECT_EQ(m.uploads, c.uploads) << c.what;
    EXPECT_EQ(m.bases, c.bases) << c.what;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(m.folder())) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, c.filesAfter) << c.what;
    if (!c.wanted.empty()) EXPECT_TRUE(m.mirror->mayReplace(m.folder() / "aula.txt")) << c.what;
  }
}

TEST(SharedMirror, ACopyNeverSyncedThatDiffersIsKeptBesideTheConsolesOne) {
  Mirroring m;
  m.write("aula.txt", "minha versao");
  m.mirror->reconcile(R"({"aula.txt":3})", R"({"aula.txt":"v1"})");
  EXPECT_EQ(m.wanted, (std::vector<std::vector<std::string>>{{"aula.txt"}}));
  EXPECT_FALSE(fs::exists(m.folder() / "aula.txt"));
  EXPECT_TRUE(fs::exists(m.folder() / "aula (2).txt"));
  m.scanTwice();
  EXPECT_EQ(m.uploads, std::vector<std::string>{"aula (2).txt"});
  EXPECT_EQ(m.bases, std::vector<std::string>{""}) << "a new file for the console";
}

TEST(SharedMirror, ClearLeavesSkippedNamesAndFolders) {
  Mirroring m;
  m.write("a.txt", "a");
  m.write("desktop.ini", "x");
  fs::create_directory(m.folder() / "sub");
  m.mirror->clear();
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(m.folder())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"desktop.ini", "sub"}));
}

}  // namespace
}  // namespace tavelo::agente::features::shared_folder
