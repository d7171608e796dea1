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
  Mirroring()
      : mirror(dir.path() / "pasta compartilhada",
               {.upload = [this](const fs::path&, const std::string& name) { uploads.push_back(name); return std::string(); },
                .want = [this](const std::vector<std::string>& names) { wanted.push_back(names); },
                .now = [this] { return now; }}) {
    fs::create_directories(folder());
  }
  fs::path folder() const { return dir.path() / "pasta compartilhada"; }
  // A file last written well before the scans that look at it.
  void write(const std::string& name, const std::string& text, std::chrono::seconds age = 10s) {
    std::ofstream(folder() / name, std::ios::binary) << text;
    fs::last_write_time(folder() / name, fs::file_time_type::clock::now() - age);
  }
  void scanTwice() {
    mirror.scanOnce(fs::file_time_type::clock::now());
    mirror.scanOnce(fs::file_time_type::clock::now());
  }

  TempDir dir;
  SharedMirror::Steady::time_point now = SharedMirror::Steady::now();
  std::vector<std::string> uploads;
  std::vector<std::vector<std::string>> wanted;
  SharedMirror mirror;
};

TEST(SharedMirror, UploadsOnlyAfterTheFirstListAndOncePerChange) {
  Mirroring m;
  m.write("novo.txt", "abc");
  m.write("desktop.ini", "x");
  m.write("~$aula.docx", "x");
  m.scanTwice();
  EXPECT_TRUE(m.uploads.empty()) << "nothing before the console's list";
  m.mirror.reconcile("{}");
  m.scanTwice();
  m.scanTwice();
  EXPECT_EQ(m.uploads, std::vector<std::string>{"novo.txt"});
  m.write("novo.txt", "abc", 5s);  // touched: same size, new time
  m.scanTwice();
  EXPECT_EQ(m.uploads, (std::vector<std::string>{"novo.txt", "novo.txt"}));
}

TEST(SharedMirror, AsksForMissingOrOlderCopiesButNotForTheStudentsChanges) {
  Mirroring m;
  m.write("igual.txt", "abc");
  m.write("antigo.txt", "v1");
  m.mirror.reconcile(R"({"igual.txt":3,"antigo.txt":2,"falta.pdf":9})");
  EXPECT_EQ(m.wanted, (std::vector<std::vector<std::string>>{{"falta.pdf"}}));
  m.mirror.reconcile(R"({"igual.txt":3,"antigo.txt":5})");  // the teacher changed it
  EXPECT_EQ(m.wanted.back(), std::vector<std::string>{"antigo.txt"});
  EXPECT_TRUE(m.mirror.mayReplace(m.folder() / "antigo.txt"));
  m.write("igual.txt", "mudei", 3s);  // the student's change, not stored by the console yet
  m.mirror.reconcile(R"({"igual.txt":4})");
  EXPECT_EQ(m.wanted.back(), std::vector<std::string>{"antigo.txt"}) << "no new request";
  EXPECT_FALSE(m.mirror.mayReplace(m.folder() / "igual.txt"));
  m.mirror.reconcile("não é json");
}

TEST(SharedMirror, RemovesOnlyWhatTheConsoleHadAndDropped) {
  Mirroring m;
  m.write("apagado.txt", "abc");
  m.write("mudado.txt", "abc");
  m.mirror.reconcile(R"({"apagado.txt":3,"mudado.txt":3})");
  m.write("do-aluno.txt", "meu");
  m.scanTwice();
  m.scanTwice();
  ASSERT_EQ(m.uploads, std::vector<std::string>{"do-aluno.txt"});
  m.write("mudado.txt", "abcd", 3s);
  m.now += 121s;
  m.mirror.reconcile("{}");  // the teacher removed both; the console never stored the student's file
  EXPECT_FALSE(fs::exists(m.folder() / "apagado.txt"));
  EXPECT_TRUE(fs::exists(m.folder() / "mudado.txt")) << "changed by the student since";
  EXPECT_TRUE(fs::exists(m.folder() / "do-aluno.txt"));
  m.scanTwice();
  std::sort(m.uploads.begin() + 1, m.uploads.end());
  EXPECT_EQ(m.uploads, (std::vector<std::string>{"do-aluno.txt", "do-aluno.txt", "mudado.txt"}))
      << "the changed copy and the file the console lost are sent again";
}

TEST(SharedMirror, ClearLeavesSkippedNamesAndFolders) {
  Mirroring m;
  m.write("a.txt", "a");
  m.write("desktop.ini", "x");
  fs::create_directory(m.folder() / "sub");
  m.mirror.clear();
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(m.folder())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"desktop.ini", "sub"}));
}

}  // namespace
}  // namespace tavelo::agente::features::shared_folder
