#pragma once
// How often the teacher uses each panel feature, kept in "uso.json" so that each use is reported
// once: a report takes a snapshot and, once accepted, takes the reported amounts off. Counter
// names are declared where routes and commands are registered.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "net/http_server.h"
#include "professor/link/poster.h"
#include "professor/panel/router.h"

namespace tavelo::professor {

using UsageTable = std::map<std::string, std::int64_t, std::less<>>;

class UsageStore {
 public:
  // `post` runs the file's rewrite: a counted request (a command to the whole room) then answers,
  // and its messages start, without waiting on the disk. Without it the rewrite runs in the call.
  explicit UsageStore(std::filesystem::path file, Poster post = {})
      : file_(std::move(file)), post_(std::move(post)) {}

  // Adds one use; an empty name does nothing.
  void count(std::string_view name);
  UsageTable snapshot();
  // Takes a reported snapshot off the live counts; counters at zero or below disappear.
  void subtractReported(const UsageTable& reported);

 private:
  void loadOnce();  // with mu_ held
  void changed();   // without mu_ held
  void writeWhileChanged();

  const std::filesystem::path file_;
  const Poster post_;
  std::mutex mu_;
  bool loaded_ = false;
  UsageTable counts_;
  // One writer at a time, posted or running, outside mu_; a change made meanwhile makes it write
  // again, so the latest table always lands last and a burst of counts posts one rewrite.
  bool writing_ = false;
  bool dirty_ = false;
};

// Wraps the panel's router: every POST that the panel admits counts one use of its route.
class CountingHandler : public net::HttpHandler {
 public:
  CountingHandler(Panel& panel, UsageStore& usage) : panel_(panel), usage_(usage) {}
  std::size_t bodyLimit(std::string_view path) const override { return panel_.bodyLimit(path); }
  // A counted route writes "uso.json", so it never runs on the I/O thread.
  bool quick(std::string_view path) const override { return panel_.quick(path) && panel_.counterFor(path).empty(); }
  net::HttpResponse handle(const net::HttpRequest& request) override;

 private:
  Panel& panel_;
  UsageStore& usage_;
};

}  // namespace tavelo::professor
