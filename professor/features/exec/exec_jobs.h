#pragma once
// Remote-command jobs: one per command line the teacher runs, with the notebooks it was sent to
// and the answers they gave. An answer counts only from a notebook the job went to, once, and only
// while the job exists; the map lives in memory only.
#include <cstddef>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "professor/link/registry.h"

namespace tavelo::professor {

// A job is dropped when a later one starts this long after it.
inline constexpr std::chrono::minutes kExecJobLife{30};
// Jobs kept at once: a teacher's whole day of commands, bounded.
inline constexpr std::size_t kMaxExecJobs = 200;
// The longest output a notebook sends (its 61440 bytes plus its cut and time-out notes), with room.
inline constexpr std::size_t kExecOutputKept = 61440 + 64;

struct ExecAnswer {
  std::string id;
  std::string name;
  std::string out;
  std::int64_t code = 0;
};

struct ExecPoll {
  int expect = 0;
  std::optional<std::vector<ExecAnswer>> results;  // nothing for an unknown or expired job
};

class ExecJobs {
 public:
  // Makes a job with nobody addressed yet and returns its identifier; older jobs expire here.
  std::string create(TimePoint now);
  // The job goes to `agentId`: added before the send so that no early answer is lost, taken back
  // when the send fails.
  void addRecipient(const std::string& jobId, const std::string& agentId);
  void dropRecipient(const std::string& jobId, const std::string& agentId);
  // Records a notebook's answer; false when it is not awaited (unknown job, notebook not
  // addressed, already answered). The output is cut to kExecOutputKept.
  bool record(const std::string& jobId, const std::string& agentId, const std::string& name, std::string_view out,
              std::int64_t code);
  ExecPoll poll(const std::string& jobId) const;

 private:
  struct Job {
    TimePoint started;
    std::set<std::string> awaited;    // addressed, not answered yet
    std::vector<ExecAnswer> results;  // in arrival order
  };
  void expireLocked(TimePoint now);

  mutable std::mutex mu_;
  std::map<std::string, Job, std::less<>> jobs_;
};

}  // namespace tavelo::professor
