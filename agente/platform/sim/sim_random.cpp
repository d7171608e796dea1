#include <sys/random.h>

#include <cerrno>
#include <system_error>

#include "agente/platform/random.h"
#include "agente/platform/sim/sim_parts.h"

namespace tavelo::agente::sim {

namespace {

class Random final : public IRandom {
 public:
  std::string bytes(std::size_t count) override {
    std::string out(count, '\0');
    std::size_t done = 0;
    while (done < count) {
      ssize_t n = ::getrandom(out.data() + done, count - done, 0);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw std::system_error(errno, std::generic_category(), "getrandom");
      }
      done += static_cast<std::size_t>(n);
    }
    return out;
  }
};

}  // namespace

std::unique_ptr<IRandom> makeRandom() { return std::make_unique<Random>(); }

}  // namespace tavelo::agente::sim
