#pragma once
// The console for unit tests: its kernels with every capability plugged in, nothing listening,
// an operating system that reports what the test sets, and background work run inline.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fake_connection.h"
#include "professor/features/features.h"
#include "temp_dir.h"

class FakeConsoleOs : public tavelo::professor::ConsoleOs {
 public:
  std::vector<tavelo::professor::NetAdapter> list;
  std::string routed;
  std::string hostName() override { return "sala-prof"; }
  std::optional<std::vector<tavelo::professor::NetAdapter>> adapters() override { return list; }
  std::vector<tavelo::professor::ActiveAdapter> active;
  std::vector<tavelo::professor::ActiveAdapter> activeAdapters() override { return active; }
  std::string routedLocalAddress() override { return routed; }
  std::string systemDescription() override { return "Windows 11 Pro 23H2 build 22631"; }
  void openBrowser(const std::string&) override {}
  std::filesystem::path desktopFolder() override { return desktop; }
  void openFolder(const std::filesystem::path& folder) override { opened.push_back(folder); }
  std::filesystem::path desktop = std::filesystem::temp_directory_path();
  std::vector<std::filesystem::path> opened;
  std::string installShortcuts(const std::string&) override { return {}; }
};

// An interface with these IPv4 addresses.
inline tavelo::professor::NetAdapter adapter(std::string name, std::vector<std::array<std::uint8_t, 4>> v4s, bool up = true,
                                             bool loopback = false) {
  tavelo::professor::NetAdapter a{std::move(name), up, loopback, {}};
  for (auto& b : v4s) {
    tavelo::professor::IpAddress ip;
    std::copy(b.begin(), b.end(), ip.bytes.begin());
    a.addresses.push_back(ip);
  }
  return a;
}

// A request as a handler sees it, without the panel's headers.
inline tavelo::net::HttpRequest request(std::string method, std::string body = {}) {
  tavelo::net::HttpRequest r;
  r.method = std::move(method);
  r.body = std::move(body);
  return r;
}

inline void runInline(std::function<void()> task) { task(); }

// The panel key of the consoles under test.
inline constexpr const char* kTestPanelKey = "chave-de-teste-do-painel";

// The kernels alone, for tests of one capability or of the kernels' own mechanics.
struct TestKernels {
  TempDir dir;
  FakeConsoleOs os;
  tavelo::professor::Kernels kernels;

  explicit TestKernels(tavelo::professor::Poster post = runInline)
      : kernels(tavelo::professor::Options{}, dir.path(), os, std::move(post)) {
    kernels.panel.setKey(kTestPanelKey);
  }

  // A panel request as the page sends it (same origin, with the key).
  tavelo::net::HttpResponse call(std::string method, std::string path, std::string body = {}, std::string query = {}) {
    tavelo::net::HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.body = std::move(body);
    r.query = std::move(query);
    r.headers = {{"Host", kernels.options.panelAddress}, {"X-Painel-Chave", kTestPanelKey}};
    return kernels.panel.handle(r);
  }
  tavelo::net::HttpResponse get(std::string path, std::string query = {}) { return call("GET", std::move(path), {}, std::move(query)); }
  tavelo::net::HttpResponse post(std::string path, std::string body) { return call("POST", std::move(path), std::move(body)); }
};

// The whole console.
struct TestConsole : TestKernels {
  explicit TestConsole(tavelo::professor::Poster post = runInline) : TestKernels(std::move(post)) {
    tavelo::professor::registerFeatures(kernels);
  }
};

// Links to the console's notebook listener.
struct NotebookLink {
  std::shared_ptr<FakeConnection> conn;
  std::unique_ptr<tavelo::net::WsSession> session;

  static NotebookLink open(tavelo::professor::AgentHub& hub, const std::string& ip = "10.0.0.9") {
    auto conn = std::make_shared<FakeConnection>(ip);
    return {conn, hub.open(conn)};
  }
  // By value: the session may keep the read buffer it is handed, as it may the listener's.
  bool say(std::string text) { return session->onMessage(text, tavelo::net::MessageKind::text); }
  bool send(std::string binary) { return session->onMessage(binary, tavelo::net::MessageKind::binary); }
};

// A console whose registry holds two connected notebooks (a1, a2) and one offline (a3).
template <class Base = TestConsole>
struct Room : Base {
  std::map<std::string, std::shared_ptr<FakeConnection>> conns;

  explicit Room(tavelo::professor::Poster post = runInline) : Base(std::move(post)) {
    for (const char* id : {"a1", "a2"}) conns[id] = std::make_shared<FakeConnection>();
    for (const char* id : {"a1", "a2", "a3"}) {
      this->kernels.registry.findOrCreate(id)->with([&](tavelo::professor::AgentState& s) {
        s.info.Host = std::string("PC-") + id;
        s.conn = conns.count(id) ? conns[id] : nullptr;
        s.lastSeen = tavelo::professor::Clock::now();
      });
    }
  }
  tavelo::professor::AgentPtr agent(const std::string& id) { return this->kernels.registry.find(id); }
  std::vector<std::string> written(const std::string& id) {
    std::vector<std::string> out;
    for (const auto& w : conns.at(id)->written()) out.push_back(w.payload);
    return out;
  }
};

inline std::string bodyOf(const tavelo::net::HttpResponse& res) { return res.body ? *res.body : std::string(); }

// Files carry permission bits on POSIX only: on Windows a file takes its folder's access rules
// (and a secret its own, set at start), so these checks hold where the bits exist.
#ifdef _WIN32
inline constexpr bool kPosixModes = false;
#else
inline constexpr bool kPosixModes = true;
#endif
#define EXPECT_MODE(path, mode) \
  if (!kPosixModes) {              \
  } else                           \
    EXPECT_EQ(modeOf(path), mode)

// The permission bits of a file; 0 when it is missing.
inline unsigned modeOf(const std::filesystem::path& p) {
  std::error_code ec;
  auto status = std::filesystem::status(p, ec);
  if (ec || !std::filesystem::exists(status)) return 0;
  return static_cast<unsigned>(status.permissions() & std::filesystem::perms::mask) & 0777;
}
