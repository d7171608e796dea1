// Receiving the teacher's files: the stored bytes and name, the progress toast's steps, every
// way a transfer can end early leaving no partial file behind, and the routing by prefix.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "agente/session/file_receiver.h"
#include "agente/session/incoming_files.h"
#include "agente/platform/sim/sim_platform.h"
#include "base/one_owner.h"
#include "proto/files.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace tavelo::agente {
namespace {

struct Receiving {
  Receiving()
      : receiver(dir.path() / "Recebidos",
                 {.started = [this](const std::string& name) { events.push_back("started " + name); },
                  .progressed = [this](int percent) { percents.push_back(percent); },
                  .received = [this](const std::string& name) { events.push_back("received " + name); },
                  .failed = [this](const std::string& title, const std::string&) { events.push_back(title); }}) {}

  fs::path folder() const { return dir.path() / "Recebidos"; }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempDir dir;
  std::vector<std::string> events;
  std::vector<int> percents;
  FileReceiver receiver;
};

TEST(FileReceiver, StoresUnderTheCleanedNameWithFreeNumbers) {
  Receiving r;
  for (int i = 0; i < 2; ++i) {
    r.receiver.begin("..\\..\\Windows\\relatorio.pdf", 5);
    r.receiver.chunk("ab");
    r.receiver.chunk("cde");
    ASSERT_TRUE(r.receiver.end());
  }
  r.receiver.begin("vazio.txt", 0);
  ASSERT_TRUE(r.receiver.end());
  EXPECT_EQ(r.files(), (std::vector<std::string>{"relatorio (2).pdf", "relatorio.pdf", "vazio.txt"}));
  EXPECT_EQ(r.read("relatorio (2).pdf"), "abcde");
  EXPECT_EQ(r.read("vazio.txt"), "");
  EXPECT_EQ(r.events.back(), "received vazio.txt");
}

TEST(FileReceiver, ProgressMovesInStepsOfAtLeastThreePoints) {
  Receiving r;
  const std::string chunk(262144, 'x');
  const int chunks = 40;  // 10 MiB
  r.receiver.begin("grande.bin", std::int64_t{chunks} * 262144);
  for (int i = 0; i < chunks; ++i) r.receiver.chunk(chunk);
  ASSERT_TRUE(r.receiver.end());
  ASSERT_FALSE(r.percents.empty());
  EXPECT_LE(r.percents.size(), 33u);
  for (std::size_t i = 1; i < r.percents.size(); ++i) EXPECT_GE(r.percents[i] - r.percents[i - 1], kProgressStep);
  EXPECT_EQ(r.percents.back(), 100);
}

TEST(FileReceiver, EndsEarlyWithoutLeavingFiles) {
  struct Case {
    const char* what;
    std::function<void(FileReceiver&)> cut;
    std::vector<std::string> files;
    const char* lastEvent;
  } cases[] = {
      {"connection lost", [](FileReceiver& f) { f.connectionLost(); }, {}, "Recebimento interrompido"},
      {"a newer file", [](FileReceiver& f) { f.begin("outro.txt", 0); f.end(); }, {"outro.txt"}, "received outro.txt"},
  };
  for (const auto& c : cases) {
    Receiving r;
    r.receiver.begin("a.txt", 10);
    r.receiver.chunk("12345");
    c.cut(r.receiver);
    r.receiver.chunk("67890");  // nothing is open any more
    EXPECT_FALSE(r.receiver.end()) << c.what;
    EXPECT_EQ(r.files(), c.files) << c.what;
    EXPECT_EQ(r.events.back(), c.lastEvent) << c.what;
  }
}

TEST(FileReceiver, AFailedWriteDropsTheFile) {
  Receiving r;
  r.receiver.begin("cheio.bin", 1 << 20);
  // A file size limit stands in for a full disk: the write fails instead of raising a signal.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 100000;
  setrlimit(RLIMIT_FSIZE, &small);
  r.receiver.chunk(std::string(262144, 'x'));
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  r.receiver.chunk("more");
  EXPECT_FALSE(r.receiver.end());
  EXPECT_EQ(r.files(), std::vector<std::string>{});
  EXPECT_EQ(r.events.back(), "Arquivo não recebido");
}

TEST(FileReceiver, RemovesStalePartialsOnly) {
  Receiving r;
  fs::create_directories(r.folder());
  std::ofstream(r.folder() / ".recebendo-velho.pdf.part") << "x";
  std::ofstream(r.folder() / "notas.part") << "x";
  r.receiver.removeStalePartials();
  EXPECT_EQ(r.files(), std::vector<std::string>{"notas.part"});
}

// Two destinations, as the received files and the shared folder are: each file reaches only the
// one its prefix names, and a newer file for either ends an unfinished one.
struct Routing {
  Routing() {
    incoming.addDestination("", plain.receiver);
    incoming.addDestination("share/", shared.receiver);
  }
  struct Destination {
    explicit Destination(const fs::path& folder)
        : receiver(std::make_shared<FileReceiver>(
              folder, ReceiveNotices{.received = [this](const std::string& name) { events.push_back("received " + name); },
                                     .failed = [this](const std::string& title, const std::string&) { events.push_back(title); }})) {}
    std::vector<std::string> events;
    std::shared_ptr<FileReceiver> receiver;
  };
  // What the helper's reader hands over, as it came from the service.
  void begin(const std::string& name, std::int64_t size) { helper.handle(proto::toFileBegin({name, size})); }
  void chunk(const std::string& bytes) { helper.handleFrame({ipc::Kind::binary, "\x03" + bytes}); }
  void end() { helper.handle(proto::toFileEnd("")); }

  TempDir dir;
  std::unique_ptr<OwnedPlatform> owned = sim::makeSimPlatform(dir.path() / "standin");
  Helper helper{owned->platform(), std::make_shared<ipc::Conn>(ipc::Socket{})};
  IncomingFiles incoming{helper};
  Destination plain{dir.path() / "Recebidos"}, shared{dir.path() / "compartilhada"};
};

TEST(IncomingFiles, EachFileReachesOnlyItsDestinationAndANewerOneEndsTheOpenOne) {
  Routing r;
  r.begin("share/aula.pdf", 4);
  r.chunk("pdf!");
  r.end();
  r.begin("notas.txt", 6);
  r.chunk("abc");
  r.begin("share/b.txt", 0);  // the open file in the other destination is given up
  r.chunk("b");
  r.end();
  EXPECT_EQ(r.shared.events, (std::vector<std::string>{"received aula.pdf", "received b.txt"}));
  EXPECT_EQ(r.plain.events, std::vector<std::string>{"Recebimento interrompido"});
  EXPECT_FALSE(fs::exists(r.dir.path() / "Recebidos" / "notas.txt"));
  std::ifstream in(r.dir.path() / "compartilhada" / "b.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "b");
  EXPECT_THROW(r.incoming.addDestination("share/", r.shared.receiver), DuplicateOwner);
}

}  // namespace
}  // namespace tavelo::agente
