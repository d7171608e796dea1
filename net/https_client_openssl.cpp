// The HTTPS client over OpenSSL: Beast's HTTP on the TLS stream the WebSocket client uses, its
// context verifying the chain against the system's roots (https_trust_*.cpp) and the
// certificate's name against the host.
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include "net/https_client.h"
#include "net/https_trust.h"
#include "net/tls_client.h"

namespace tavelo::net {

namespace http = boost::beast::http;

namespace {

constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);

bool isAddressLiteral(const std::string& host) {
  boost::system::error_code ec;
  asio::ip::make_address(host, ec);
  return !ec;
}

// A context that accepts only a chain the trust store vouches for, TLS 1.2 or later.
bool prepareVerifyingTls(TlsContext& tls, std::string& error) {
  boost::system::error_code ec;
  tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                      ssl::context::no_compression, ec);
  if (!trustSystemRoots(tls, error)) return false;
  tls.set_verify_mode(ssl::verify_peer, ec);
  if (SSL_CTX_set_min_proto_version(tls.native_handle(), TLS1_2_VERSION) != 1) {
    error = "versao minima de TLS invalida";
    return false;
  }
  return true;
}

// The name (or address) the certificate must carry, checked by OpenSSL during the handshake.
bool expectPeer(TlsStream& stream, const std::string& host) {
  X509_VERIFY_PARAM* param = SSL_get0_param(stream.native_handle());
  if (isAddressLiteral(host)) return X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1;
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  return X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) == 1;
}

// "host[:port]" as the request names the server; an IPv6 address in brackets.
std::string hostHeader(const HttpsUrl& url) {
  std::string host = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
  return url.port == "443" ? host : host + ":" + url.port;
}

struct Call {
  const HttpsPost& post;
  const HttpsUrl& url;
  TlsStream& stream;
  Tcp::resolver& resolver;
  HttpsReply reply;
};

asio::awaitable<void> exchange(Call& call) {
  auto [resolveError, endpoints] = co_await call.resolver.async_resolve(call.url.host, call.url.port, kAwait);
  if (resolveError) co_return void(call.reply.error = "resolver: " + resolveError.message());
  auto [connectError, endpoint] = co_await asio::async_connect(call.stream.lowest_layer(), endpoints, kAwait);
  if (connectError) co_return void(call.reply.error = "conexao: " + connectError.message());
  const std::string sni = isAddressLiteral(call.url.host) ? std::string() : call.url.host;
  if (auto ec = co_await clientHandshake(call.stream, sni)) co_return void(call.reply.error = "tls: " + ec.message());

  http::request<http::string_body> request(http::verb::post, call.url.target, 11);
  request.set(http::field::host, hostHeader(call.url));
  request.set(http::field::content_type, call.post.contentType);
  request.set(http::field::user_agent, "Tavelo");
  request.body() = call.post.body;
  request.prepare_payload();
  auto [writeError, written] = co_await http::async_write(call.stream, request, kAwait);
  if (writeError) co_return void(call.reply.error = "envio: " + writeError.message());

  boost::beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(call.post.maxReply);
  auto [readError, read] = co_await http::async_read(call.stream, buffer, parser, kAwait);
  // A reply longer than the limit still has its status; its body is not used.
  if (readError && !(readError == http::error::body_limit && parser.is_header_done()))
    co_return void(call.reply.error = "resposta: " + readError.message());
  call.reply.answered = true;
  call.reply.status = static_cast<int>(parser.get().result_int());
  if (!readError) call.reply.body = std::move(parser.get().body());
}

}  // namespace

bool parseHttpsUrl(const std::string& url, HttpsUrl& out) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
  const std::string rest = url.substr(scheme.size());
  const std::size_t slash = rest.find_first_of("/?#");
  std::string authority = rest.substr(0, slash);
  out.target = slash == std::string::npos ? "/" : rest.substr(slash);
  if (out.target[0] != '/') out.target = "/" + out.target;
  if (const std::size_t hash = out.target.find('#'); hash != std::string::npos) out.target.resize(hash);
  if (authority.empty() || authority.find('@') != std::string::npos) return false;
  std::string port;
  if (authority[0] == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    out.host = authority.substr(1, close - 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return false;
      port = authority.substr(close + 2);
    }
  } else {
    const std::size_t colon = authority.find(':');
    out.host = authority.substr(0, colon);
    if (colon != std::string::npos) port = authority.substr(colon + 1);
  }
  if (out.host.empty() || out.host.find_first_of(" \t\r\n") != std::string::npos) return false;
  if (authority.find(':') != std::string::npos && authority[0] != '[' && port.empty()) return false;
  if (!port.empty()) {
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) < 1 || std::stoi(port) > 65535)
      return false;
    out.port = port;
  }
  return true;
}

HttpsReply httpsPost(const HttpsPost& post) {
  HttpsUrl url;
  if (!parseHttpsUrl(post.url, url)) return {.error = "endereco invalido"};
  TlsContext tls(ssl::context::tls_client);
  std::string error;
  if (!prepareVerifyingTls(tls, error)) return {.error = error};
  asio::io_context ioc;
  TlsStream stream(ioc, tls);
  if (!expectPeer(stream, url.host)) return {.error = "nome do servidor invalido"};
  Tcp::resolver resolver(ioc);
  Call call{post, url, stream, resolver, {}};
  bool timedOut = false;
  asio::steady_timer deadline(ioc, post.limit);
  // Closing the socket ends whatever step is waiting; the exchange then returns its error.
  deadline.async_wait([&](boost::system::error_code ec) {
    if (ec) return;
    timedOut = true;
    resolver.cancel();
    boost::system::error_code ignored;
    stream.lowest_layer().close(ignored);
  });
  asio::co_spawn(ioc, exchange(call), [&](std::exception_ptr) { deadline.cancel(); });
  ioc.run();
  if (timedOut && !call.reply.answered) call.reply.error = "tempo esgotado";
  return std::move(call.reply);
}

}  // namespace tavelo::net
