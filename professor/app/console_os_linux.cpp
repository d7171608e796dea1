// Linux face of the console's system touches: the browser is opened through xdg-open and the
// shortcuts are XDG desktop entries in the user's autostart and desktop folders.
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "base/files.h"
#include "professor/app/console_os.h"
#include "professor/app/desktop_entry.h"

extern char** environ;

namespace fs = std::filesystem;

namespace tavelo::professor {

namespace {

std::optional<IpAddress> toAddress(const sockaddr* sa) {
  if (!sa) return std::nullopt;
  IpAddress ip;
  if (sa->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
    std::memcpy(ip.bytes.data(), &in->sin_addr, 4);
    return ip;
  }
  if (sa->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(sa);
    ip.v4 = false;
    std::memcpy(ip.bytes.data(), &in6->sin6_addr, 16);
    return ip;
  }
  return std::nullopt;
}

NetAdapter& adapterNamed(std::vector<NetAdapter>& list, const char* name, unsigned flags) {
  for (NetAdapter& a : list)
    if (a.name == name) return a;
  NetAdapter a;
  a.name = name;
  a.up = flags & IFF_UP;
  a.loopback = flags & IFF_LOOPBACK;
  list.push_back(std::move(a));
  return list.back();
}

fs::path homeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::path("/");
}

fs::path autostartFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path base = config && *config ? fs::path(config) : homeFolder() / ".config";
  return base / "autostart";
}

// Interfaces that some route leaves through a gateway (RTF_GATEWAY in the kernel's table).
std::set<std::string> interfacesWithGateway() {
  std::ifstream routes("/proc/net/route");
  std::set<std::string> out;
  std::string line;
  std::getline(routes, line);  // the header
  while (std::getline(routes, line)) {
    std::istringstream fields(line);
    std::string name, destination, gateway;
    unsigned flags = 0;
    if (fields >> name >> destination >> gateway >> std::hex >> flags && (flags & 0x2)) out.insert(name);
  }
  return out;
}

ActiveAdapter activeAdapter(const std::string& name, const IpAddress& ip) {
  const fs::path device = fs::path("/sys/class/net") / name;
  std::error_code ec;
  const bool wireless = fs::exists(device / "wireless", ec);
  std::ifstream typeFile(device / "type");
  int type = 0;
  typeFile >> type;
  return {.wired = !wireless && type == 1 && fs::exists(device / "device", ec), .wireless = wireless, .ip = ip.text()};
}

class LinuxConsoleOs : public ConsoleOs {
 public:
  std::string hostName() override {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
  }

  std::optional<std::vector<NetAdapter>> adapters() override {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::vector<NetAdapter> out;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
      NetAdapter& adapter = adapterNamed(out, it->ifa_name, it->ifa_flags);
      if (auto ip = toAddress(it->ifa_addr)) adapter.addresses.push_back(*ip);
    }
    freeifaddrs(list);
    return out;
  }

  std::vector<ActiveAdapter> activeAdapters() override {
    std::vector<ActiveAdapter> out;
    auto list = adapters();
    if (!list) return out;
    const std::set<std::string> withGateway = interfacesWithGateway();
    for (const NetAdapter& a : *list) {
      if (!a.up || a.loopback || !withGateway.count(a.name)) continue;
      for (const IpAddress& ip : a.addresses)
        if (ip.v4) {
          out.push_back(activeAdapter(a.name, ip));
          break;
        }
    }
    return out;
  }

  std::string systemDescription() override {
    utsname name{};
    if (uname(&name) != 0) return "linux";
    return std::string(name.sysname) + " " + name.release;
  }

  std::string routedLocalAddress() override {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(9);
    inet_pton(AF_INET, "10.255.255.255", &target.sin_addr);
    std::string result;
    // Connecting a UDP socket sends nothing; it only asks the routing table.
    if (connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
      sockaddr_in local{};
      socklen_t len = sizeof local;
      if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0) {
        char buf[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &local.sin_addr, buf, sizeof buf)) result = buf;
      }
    }
    close(fd);
    return result;
  }

  void openBrowser(const std::string& url) override { openWithDesktop(url); }

  std::filesystem::path desktopFolder() override { return homeFolder() / "Desktop"; }

  void openFolder(const std::filesystem::path& folder) override { openWithDesktop(folder.string()); }

  // Hands a folder or an address to the desktop's opener.
  void openWithDesktop(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The address is one argument of its own: no shell ever reads it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reap without waiting here
  }

  std::string installShortcuts(const std::string& executable) override {
    const fs::path folders[] = {autostartFolder(), homeFolder() / "Desktop"};
    const std::string entry = desktopEntry(executable);
    for (const fs::path& folder : folders) {
      std::error_code ignored;
      fs::remove(folder / "Orbela.desktop", ignored);  // shortcut of an earlier version
      if (auto ec = ensureDir(folder)) return folder.string() + ": " + ec.message();
      if (auto ec = writeFileAtomic(folder / "Tavelo.desktop", entry, 0755))
        return (folder / "Tavelo.desktop").string() + ": " + ec.message();
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<ConsoleOs> makeConsoleOs() { return std::make_unique<LinuxConsoleOs>(); }

}  // namespace tavelo::professor
