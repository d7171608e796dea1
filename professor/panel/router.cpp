#include "professor/panel/router.h"

#include "base/strings.h"
#include "base/url.h"
#include "professor/panel/panel_key.h"

namespace tavelo::professor {

namespace {

bool isLoopbackName(std::string_view host) {
  return host == "127.0.0.1" || iequals(host, "localhost") || host == "[::1]";
}

bool changesState(std::string_view method) { return method != "GET" && method != "HEAD" && method != "OPTIONS"; }

bool isApi(std::string_view path) { return path.starts_with("/api/"); }

void addMissingHeader(net::HttpResponse& res, std::string_view name, std::string_view value) {
  for (const auto& [present, ignored] : res.headers)
    if (iequals(present, name)) return;
  res.headers.emplace_back(name, value);
}

bool listed(const std::vector<std::string>& hosts, std::string_view host) {
  for (const std::string& h : hosts)
    if (iequals(h, host)) return true;
  return false;
}

}  // namespace

net::HttpResponse notFound() { return net::HttpResponse::text(404, "404 page not found"); }

std::vector<std::string> panelHosts(const std::string& panelAddress) {
  std::vector<std::string> hosts = {panelAddress};
  auto colon = panelAddress.rfind(':');
  if (colon == std::string::npos) return hosts;
  std::string_view host = std::string_view(panelAddress).substr(0, colon);
  std::string port = panelAddress.substr(colon + 1);
  if (isLoopbackName(host))
    for (const char* name : {"127.0.0.1", "localhost", "[::1]"}) hosts.push_back(name + (":" + port));
  return hosts;
}

std::string originRefusal(const net::HttpRequest& request, const std::vector<std::string>& hosts) {
  if (!listed(hosts, request.header("Host"))) return "host recusado";
  std::string_view origin = request.header("Origin");
  if (origin.empty() || !changesState(request.method)) return {};
  constexpr std::string_view scheme = "http://";
  if (origin.substr(0, scheme.size()) != scheme || !listed(hosts, origin.substr(scheme.size())))
    return "origem recusada";
  return {};
}

void Panel::route(std::string path, std::size_t bodyLimit, RouteHandler handler, RouteKind kind, std::string counter) {
  routes_.push_back({std::move(path), bodyLimit, std::move(handler), kind, std::move(counter)});
}

void Panel::countPosts(std::string path, std::string counter) {
  pendingCounters_.emplace_back(std::move(path), std::move(counter));
}

std::string_view Panel::counterFor(std::string_view path) const {
  if (const Route* r = find(path)) return r->counter;
  for (const auto& [pending, counter] : pendingCounters_)
    if (pending == path) return counter;
  return {};
}

const Panel::Route* Panel::find(std::string_view path) const {
  for (const Route& r : routes_)
    if (r.path == path) return &r;
  return nullptr;
}

std::size_t Panel::bodyLimit(std::string_view path) const {
  const Route* r = find(path);
  return r ? r->bodyLimit : 0;
}

bool Panel::quick(std::string_view path) const {
  const Route* r = find(path);
  return r && r->kind == RouteKind::quick;
}

bool Panel::admits(const net::HttpRequest& request) const {
  return originRefusal(request, hosts_).empty() && presentsKey(request, key_);
}

net::HttpResponse Panel::handle(const net::HttpRequest& request) {
  net::HttpResponse res = answer(request);
  // No reply of the panel is ever read as another type, nor embedded by another site's page.
  addMissingHeader(res, "X-Content-Type-Options", "nosniff");
  addMissingHeader(res, "Cross-Origin-Resource-Policy", "same-origin");
  return res;
}

bool Panel::opensPanel(const net::HttpRequest& request) {
  if (offersKey(request, key_)) return true;
  auto code = queryParam(request.query, kOpenCodeParameter);
  return code && codes_.redeem(*code);
}

net::HttpResponse Panel::answer(const net::HttpRequest& request) {
  if (std::string refusal = originRefusal(request, hosts_); !refusal.empty())
    return net::HttpResponse::text(403, refusal);
  const bool keyed = presentsKey(request, key_);
  if (isApi(request.path) && !keyed) return keyRefused();
  const Route* r = find(request.path);
  if (!r) return notFound();
  if (request.path == "/" && opensPanel(request)) return keyAccepted(key_);
  if (!keyed) return howToOpen();
  return r->handler(request);
}

}  // namespace tavelo::professor
