#pragma once
// The teacher's panel: exact-path routes, each with its body cap, the same-origin rule that keeps
// other web pages in the teacher's browser from driving the API, and the key that keeps other
// programs on the teacher's computer out of it.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/http_server.h"
#include "professor/panel/open_codes.h"

namespace tavelo::professor {

using RouteHandler = std::function<net::HttpResponse(const net::HttpRequest&)>;

// Most handlers may block (disk, sends to notebooks) and run on a worker; a quick one only reads
// memory under a short lock and runs on the I/O thread (the page polls it for every card, every
// second).
enum class RouteKind { mayBlock, quick };

// The reply to a path or a thing that is not there.
net::HttpResponse notFound();

// Host values that name the panel itself: its own address and, when it listens on loopback,
// the other loopback spellings of the same port.
std::vector<std::string> panelHosts(const std::string& panelAddress);
// Why a request must be refused ("" when it may pass).
std::string originRefusal(const net::HttpRequest& request, const std::vector<std::string>& hosts);

class Panel : public net::HttpHandler {
 public:
  explicit Panel(const std::string& panelAddress) : hosts_(panelHosts(panelAddress)) {}

  // The panel key (see panel_key.h), set before serving starts; until then nothing passes.
  void setKey(std::string key) { key_ = std::move(key); }
  // A one-time address for the teacher's browser (see open_codes.h).
  std::string openUrl() { return panelOpenUrl(hosts_.front(), codes_.issue()); }

  // `counter` names the usage counter a POST to this path adds to; empty when not counted.
  void route(std::string path, std::size_t bodyLimit, RouteHandler handler, RouteKind kind = RouteKind::mayBlock,
             std::string counter = {});
  // A usage counter for a path that has no handler on this console yet.
  void countPosts(std::string path, std::string counter);
  std::string_view counterFor(std::string_view path) const;

  // True when the request comes from the panel's own origin with the key (and so reaches a handler).
  bool admits(const net::HttpRequest& request) const;

  std::size_t bodyLimit(std::string_view path) const override;
  bool quick(std::string_view path) const override;
  net::HttpResponse handle(const net::HttpRequest& request) override;

 private:
  struct Route {
    std::string path;
    std::size_t bodyLimit;
    RouteHandler handler;
    RouteKind kind;
    std::string counter;
  };
  const Route* find(std::string_view path) const;
  net::HttpResponse answer(const net::HttpRequest& request);
  // "/?k=<key>" (the address printed for the teacher) or "/?c=<code>" (the one the browser got).
  bool opensPanel(const net::HttpRequest& request);

  std::vector<std::string> hosts_;
  std::string key_;
  OpenCodes codes_;
  std::vector<Route> routes_;  // registered before serving starts; read-only afterwards
  std::vector<std::pair<std::string, std::string>> pendingCounters_;  // path, counter
};

}  // namespace tavelo::professor
