// The tray icon with the capabilities' entries, on the stand-in under real threads: the menu, the
// help request's pause, the file picked and delivered, the folders, the release password. A fake
// service holds the other end of the helper's channel and answers uploads as the console does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "agente/features/features.h"
#include "agente/features/files/user_folders.h"
#include "agente/platform/sim/sim_platform.h"
#include "agente/platform/sim/sim_ui.h"
#include "agente/session/toast.h"
#include "base/files.h"
#include "proto/files.h"
#include "temp_dir.h"

namespace tavelo::agente {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The service's end of the local channel: it keeps every JSON message the helper sent and
// answers an upload's end with "upok", as the console's answer reaches the helper.
class FakeService {
 public:
  explicit FakeService(std::function<void(const proto::Msg&)> toHelper) : toHelper_(std::move(toHelper)) {
    EXPECT_FALSE(listener_.listen("127.0.0.1:0"));
    EXPECT_FALSE(ipc::connectTo("127.0.0.1:" + std::to_string(listener_.port()), 2000ms, client_));
    ipc::Socket accepted;
    EXPECT_FALSE(listener_.accept(accepted));
    server_ = std::make_unique<ipc::Conn>(std::move(accepted));
  }
  ~FakeService() {
    server_->shutdown();
    if (reader_.joinable()) reader_.join();
  }
  ipc::Socket takeClient() { return std::move(client_); }
  void start() { reader_ = std::thread([this] { read(); }); }

  std::vector<std::string> sent(std::string_view type) {
    std::lock_guard lock(mu_);
    std::vector<std::string> out;
    for (const auto& m : json_)
      if (auto msg = proto::decode(m); msg && msg->T == type) out.push_back(m);
    return out;
  }
  std::uintmax_t chunkBytes() {
    std::lock_guard lock(mu_);
    return chunkBytes_;
  }

 private:
  void read() {
    std::string announced;
    for (ipc::Frame f; !server_->read(f, 10s);) {
      if (f.kind != ipc::Kind::json) {
        std::lock_guard lock(mu_);
        chunkBytes_ += f.payload.size() - 1;  // less the binary kind's byte
        continue;
      }
      auto msg = proto::decode(f.payload);
      {
        std::lock_guard lock(mu_);
        json_.push_back(f.payload);
      }
      if (msg && msg->T == "upbegin") announced = msg->Text;
      if (msg && msg->T == "upend") toHelper_(proto::toUploadAnswer({.name = announced, .ok = true, .stored = announced}));
    }
  }

  std::function<void(const proto::Msg&)> toHelper_;
  ipc::Listener listener_;
  ipc::Socket client_;
  std::unique_ptr<ipc::Conn> server_;
  std::thread reader_;
  std::mutex mu_;
  std::vector<std::string> json_;
  std::uintmax_t chunkBytes_ = 0;
};

struct TraySession {
  explicit TraySession(bool connected) {
    service.start();
    features::SessionContext context{helper, tasks, toasts, tray, incomingFiles};
    features::registerSessionFeatures(context);
    tray.start();
    proto::Msg link;
    link.T = "conn";
    link.B = connected;
    helper.handle(link);
  }
  ~TraySession() { tasks.stopAll(); }

  sim::SimUi& ui() { return dynamic_cast<sim::SimUi&>(owned->platform().ui); }
  // The student clicks the icon, then the menu's row `id`.
  void choose(int id) {
    auto icon = ui().trayIcon();
    ASSERT_TRUE(icon);
    ui().click((icon->left + icon->right) / 2, (icon->top + icon->bottom) / 2);
    ASSERT_TRUE(eventually([&] { return ui().find(sim::kTrayMenuClass).has_value(); }));
    auto menu = *ui().find(sim::kTrayMenuClass);
    const auto rows = tray.menu();
    int y = menu.rect.top + 4;
    for (const auto& row : rows) {
      const int h = row.id == 0 ? 9 : 28;
      if (row.id == id) return (void)ui().click(menu.rect.left + 20, y + h / 2);
      y += h;
    }
    FAIL() << "no row " << id;
  }
  void hotKey() { ui().pressKey('H', false, ui::KeyState{.ctrl = true, .alt = true}); }
  bool shows(const char* cls, std::string_view text) {
    auto v = ui().find(cls);
    return v && std::any_of(v->list.begin(), v->list.end(), [&](const auto& op) { return op.text == text; });
  }
  bool toast(std::string_view title) { return eventually([&] { return shows(ui::kToastClass, title); }); }
  std::string journal() { return readFile(dir.path() / "standin" / "journal.jsonl").value_or(""); }
  template <class Pred>
  static bool eventually(Pred pred, std::chrono::milliseconds limit = 5s) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (pred()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return pred();
  }

  TempDir dir;
  std::unique_ptr<OwnedPlatform> owned = sim::makeSimPlatform(dir.path() / "standin");
  TaskRunner tasks;
  FakeService service{[this](const proto::Msg& m) { helper.handle(m); }};
  Helper helper{owned->platform(), std::make_shared<ipc::Conn>(service.takeClient())};
  Toasts toasts{owned->platform().ui, tasks};
  Tray tray{helper, tasks};
  IncomingFiles incomingFiles{helper};
};

TEST(Tray, TheMenuListsTheEntriesInSectionsUnderTheLinkStatus) {
  for (bool connected : {true, false}) {
    TraySession s(connected);
    const std::vector<ui::TrayMenuItem> expected{
        {9, connected ? "Tavelo · conectado ao professor" : "Tavelo · sem conexão com o professor", true},
        {},
        {1, "Pedir ajuda ao professor   (Ctrl+Alt+H)"},
        {2, "Enviar um arquivo ao professor…"},
        {},
        {3, "Abrir arquivos recebidos do professor"},
        {4, "Abrir a pasta “Enviar ao professor”"},
        {},
        {5, "Liberar configurações (professor)…"}};
    EXPECT_EQ(s.tray.menu(), expected);
    const std::string journal = s.journal();
    EXPECT_NE(journal.find(R"("acao":"icone","cls":"OrbelaTray","dica":"Tavelo · clique para pedir ajuda ou enviar arquivos")"),
              std::string::npos);
    s.ui().restartTaskbar();  // Explorer restarted: the icon is added again
    const std::string after = s.journal();
    std::size_t added = 0;
    for (auto at = after.find(R"("acao":"icone")"); at != std::string::npos; at = after.find(R"("acao":"icone")", at + 1)) ++added;
    EXPECT_EQ(added, 2u);
  }
}

TEST(Tray, HelpGoesOutOnceInTenSecondsByMenuOrHotKey) {
  struct Case {
    const char* name;
    bool connected;
    bool firstByMenu;
    const char* firstToast;
    std::size_t requests;
  } cases[] = {
      {"hot key twice, connected", true, false, "Pedido de ajuda enviado", 1},
      {"menu then hot key, connected", true, true, "Pedido de ajuda enviado", 1},
      {"hot key twice, disconnected", false, false, "Não foi possível avisar o professor", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TraySession s(c.connected);
    if (c.firstByMenu)
      s.choose(1);
    else
      s.hotKey();
    ASSERT_TRUE(s.toast(c.firstToast));
    s.hotKey();
    EXPECT_TRUE(s.toast("Aguarde um instante"));
    EXPECT_TRUE(TraySession::eventually([&] { return s.service.sent("help").size() == c.requests; }));
    std::this_thread::sleep_for(200ms);  // nothing more arrives
    EXPECT_EQ(s.service.sent("help").size(), c.requests);
    if (c.connected)  // the chat window invites the question
      EXPECT_TRUE(TraySession::eventually(
          [&] { return s.shows("TaveloJanela", "O professor já foi avisado. Se quiser, escreva sua dúvida."); }));
  }
}

TEST(Tray, AFileUpToTheLimitIsDeliveredALargerOneIsRefused) {
  struct Case {
    const char* name;
    std::uintmax_t size;
    const char* toast;
    bool delivered;
  } cases[] = {
      {"exactly 100 MiB", 104857600, "Entregue ao professor", true},
      {"150 MB", 150000000, "Arquivo grande demais", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TraySession s(true);
    const fs::path file = s.dir.path() / "trabalho.bin";
    { std::ofstream(file, std::ios::binary); }
    fs::resize_file(file, c.size);
    ASSERT_FALSE(writeFileAtomic(s.dir.path() / "standin" / "abrir.json", R"({"arquivo":")" + file.string() + R"("})", 0600));
    s.choose(2);
    EXPECT_TRUE(s.toast(c.toast));
    if (c.delivered) EXPECT_TRUE(s.shows(ui::kToastClass, "trabalho.bin"));
    EXPECT_EQ(s.service.sent("upbegin").size(), c.delivered ? 1u : 0u);
    EXPECT_EQ(s.service.chunkBytes(), c.delivered ? c.size : 0u);
    EXPECT_NE(s.journal().find(R"("titulo":"Escolha o arquivo para enviar ao professor")"), std::string::npos);
  }
  TraySession cancelled(true);  // no answer from the dialog: the student cancelled
  cancelled.choose(2);
  EXPECT_TRUE(TraySession::eventually([&] { return cancelled.journal().find(R"("kind":"abrir")") != std::string::npos; }));
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(cancelled.service.sent("upbegin").empty());
  TraySession offline(false);
  offline.choose(2);
  EXPECT_TRUE(offline.toast("Sem conexão com o professor"));
}

TEST(Tray, TheFoldersAreMadeAndOpenedWhereDownloadsIsNow) {
  TraySession s(true);
  const fs::path moved = s.dir.path() / "D" / "Meus downloads";
  fs::create_directories(moved);
  ASSERT_FALSE(writeFileAtomic(s.dir.path() / "standin" / "host.json",
                               R"({"knownFolders":{"downloads":")" + moved.string() + R"("}})", 0600));
  for (auto [id, folder] : {std::pair{3, "Recebidos"}, std::pair{4, "Enviar ao professor"}}) {
    s.choose(id);
    EXPECT_TRUE(TraySession::eventually([&] { return fs::is_directory(moved / folder); })) << folder;
    const std::string opened = R"("target":"explorer","params":"\")" + (moved / folder).string() + R"(\"")";
    EXPECT_TRUE(TraySession::eventually([&] { return s.journal().find(opened) != std::string::npos; })) << opened;
  }
}

TEST(Tray, TheReleasePasswordGoesToTheServiceOnlyWhenConfirmed) {
  struct Case {
    const char* name;
    int closingKey;
    std::size_t requests;
  } cases[] = {{"Enter confirms", ui::kVkReturn, 1}, {"Esc cancels", ui::kVkEscape, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TraySession s(true);
    s.choose(5);
    ASSERT_TRUE(TraySession::eventually([&] { return s.shows("OrbelaSenha", "Liberar"); }));
    for (char32_t ch : U"prof-123") if (ch) s.ui().typeChar(ch);
    s.ui().pressKey(c.closingKey);
    EXPECT_TRUE(TraySession::eventually([&] { return !s.ui().find("OrbelaSenha"); }));
    std::this_thread::sleep_for(200ms);
    const auto sent = s.service.sent("cmd");
    ASSERT_EQ(sent.size(), c.requests);
    if (c.requests) {
      EXPECT_NE(sent[0].find(R"("c":"polrelease_pw")"), std::string::npos) << sent[0];
      EXPECT_NE(sent[0].find("prof-123"), std::string::npos) << sent[0];
    }
    EXPECT_EQ(s.journal().find("prof-123"), std::string::npos) << "the password never reaches the journal";
  }
}

}  // namespace
}  // namespace tavelo::agente
