// audio.json: {"muted": bool, "level": 0..1}; read on every call and written back on changes,
// each change journaled ("audio"). Without the file: not muted, level 0.5.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "agente/platform/audio.h"
#include "agente/platform/sim/sim_parts.h"

namespace tavelo::agente::sim {

namespace {

constexpr const char* kFile = "audio.json";

class Audio final : public IAudio {
 public:
  explicit Audio(State state) : state_(std::move(state)) {}

  Result<AudioState> state() override {
    std::lock_guard lock(mu_);
    return load();
  }

  std::string setMuted(bool muted) override {
    return change([&](AudioState& s) { s.muted = muted; }, {{"muted", muted}});
  }

  std::string setLevel(double level) override {
    if (!std::isfinite(level)) return "volume invalido";
    level = std::clamp(level, 0.0, 1.0);
    return change([&](AudioState& s) { s.level = level; }, {{"level", level}});
  }

 private:
  Result<AudioState> load() {
    AudioState s{false, 0.5};
    bool damaged = false;
    auto file = state_->read(kFile, &damaged);
    if (damaged) return Failure{std::string(kFile) + " ilegivel"};
    if (file) {
      json::readBool(*file, "muted", s.muted);
      json::readDouble(*file, "level", s.level);
      s.level = std::clamp(s.level, 0.0, 1.0);
    }
    return s;
  }

  template <class Fn>
  std::string change(Fn&& fn, const json::OrderedJson& logged) {
    std::lock_guard lock(mu_);  // a small file; keeps two changes from losing each other
    auto s = load();
    if (!s) return s.error();
    fn(*s);
    std::string error = state_->write(kFile, json::Json{{"muted", s->muted}, {"level", s->level}});
    if (error.empty()) state_->journal().append("audio", logged);
    return error;
  }

  State state_;
  std::mutex mu_;
};

}  // namespace

std::unique_ptr<IAudio> makeAudio(State state) { return std::make_unique<Audio>(std::move(state)); }

}  // namespace tavelo::agente::sim
