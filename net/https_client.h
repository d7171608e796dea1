#pragma once
// A single HTTPS POST to a service on the internet: the server's certificate is checked against
// the system's trust store and must name the host; redirects are not followed. Blocks the
// calling thread (never an I/O thread of a Runtime) for at most the call's limit.
#include <chrono>
#include <cstddef>
#include <string>

namespace tavelo::net {

struct HttpsPost {
  std::string url;  // "https://host[:port]/path"
  std::string contentType;
  std::string body;
  std::chrono::milliseconds limit{25000};  // the whole call: resolve, connect, TLS, request, reply
  std::size_t maxReply = 1048576;          // reply body bytes read; the rest is not waited for
};

struct HttpsReply {
  bool answered = false;  // a status line came back over a verified connection
  int status = 0;
  std::string body;       // up to maxReply bytes
  std::string error;      // why there is no answer
};

HttpsReply httpsPost(const HttpsPost& post);

// The parts of an "https://" address; false for anything else (another scheme, user info,
// a missing host, a bad port).
struct HttpsUrl {
  std::string host;  // without brackets for IPv6
  std::string port = "443";
  std::string target = "/";
};
bool parseHttpsUrl(const std::string& url, HttpsUrl& out);

}  // namespace tavelo::net
