#include "agente/features/protections/policy_engine.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "agente/features/protections/protection_steps.h"
#include "agente/features/protections/wallpaper_files.h"
#include "agente/platform/clock.h"
#include "agente/platform/host.h"
#include "agente/platform/platform.h"
#include "agente/platform/registry.h"
#include "base/log.h"

namespace tavelo::agente::features::protections {

namespace {

std::string bracketed(const Items& items) { return "[" + joinItems(items, " ") + "]"; }

std::string joinedFailures(const std::vector<std::string>& failures) {
  std::string out;
  for (const auto& f : failures) out += (out.empty() ? "" : "; ") + f;
  return out;
}

}  // namespace

int clampMinutes(std::int64_t minutes) {
  if (minutes < 1) return kDefaultReleaseMinutes;
  return static_cast<int>(std::min<std::int64_t>(minutes, kMaxReleaseMinutes));
}

PolicyEngine::PolicyEngine(Platform& platform, const std::filesystem::path& dataDir, PolicyOutputs outputs)
    : p_(platform), dataDir_(dataDir), store_(dataDir / kPolicyFile), out_(std::move(outputs)) {}

void PolicyEngine::load() {
  PolicyState loaded = store_.load();
  std::lock_guard lock(mu_);
  state_ = std::move(loaded);
}

std::int64_t PolicyEngine::now() {
  return std::chrono::duration_cast<std::chrono::seconds>(p_.clock.now().time_since_epoch()).count();
}

PolicyState PolicyEngine::state() {
  std::lock_guard lock(mu_);
  return state_;
}

void PolicyEngine::save(const PolicyState& state) {
  if (std::string error = store_.save(state); !error.empty()) logging::logf("protecao: %s", error.c_str());
}

bool PolicyEngine::setUserSid(std::string sid) {
  std::lock_guard lock(mu_);
  if (sidKnown_ && sid == sid_) return false;
  sidKnown_ = true;
  sid_ = std::move(sid);
  return true;
}

void PolicyEngine::apply(const std::string& reason) {
  {
    std::lock_guard lock(applyMu_);
    pendingReason_ = reason;
    if (applying_) return;  // the running application goes round once more
    applying_ = true;
  }
  for (;;) {
    std::string next;
    {
      std::lock_guard lock(applyMu_);
      if (!pendingReason_) {
        applying_ = false;
        return;
      }
      next = std::exchange(pendingReason_, std::nullopt).value();
    }
    applyOnce(next);
  }
}

std::optional<std::string> PolicyEngine::userRoot(const std::string& sid) {
  std::vector<std::string> keys;
  if (sid.empty() || !p_.registry.subkeys(Hive::users, sid, keys).ok) return std::nullopt;
  return sid;
}

PlanInput PolicyEngine::planInput(const PolicyState& state, std::int64_t t) {
  PlanInput in{.items = state.items, .released = state.until > t, .usbReleased = state.usbUntil > t};
  in.cameraApplied = state.cam;
  in.cameraLockedNow = contains(lockedNow(p_.registry, largeDownloads_), "camera");
  if (std::string root = p_.host.env("SystemRoot"); !root.empty()) in.systemRoot = root;
  in.teacherWallpaper = teacherWallpaper(dataDir_);
  in.defaultWallpaper = defaultWallpaper(in.systemRoot);
  return in;
}

void PolicyEngine::applyOnce(const std::string& reason) {
  PolicyState state;
  std::string sid;
  {
    std::lock_guard lock(mu_);
    state = state_;
    sid = sid_;
  }
  if (state.items.empty() && lockedNow(p_.registry, largeDownloads_).empty()) return sendReport();
  PlanInput in = planInput(state, now());
  in.userSid = userRoot(sid);
  const std::string signature = shellSignature(in);
  bool shellChanged = false;
  {
    std::lock_guard lock(mu_);
    shellChanged = signature_ && *signature_ != signature;  // the first application never counts
    signature_ = signature;
  }
  std::unique_lock steps(stepsMu_);
  if (!state.items.empty() && !legacyRemoved_.exchange(true))
    (void)applySteps(legacyCleanup({in.systemRoot, p_.host.env("PUBLIC"), p_.host.env("ProgramData")}),
                     {p_.registry, p_.processes, p_.random});
  Plan plan = planProtections(in);
  const auto failures = applySteps(plan.steps, {p_.registry, p_.processes, p_.random});
  steps.unlock();
  largeDownloads_ = plan.largeDownloads;
  if (plan.camera) {
    std::lock_guard lock(mu_);
    state_.cam = *plan.camera;
    save(state_);
  }
  if (!failures.empty())
    logging::logf("protecao (%s): %s", reason.c_str(), joinedFailures(failures).c_str());
  else
    logging::logf("protecao aplicada (%s): itens=%s liberado=%s", reason.c_str(), bracketed(state.items).c_str(),
                  in.released ? "true" : "false");
  sendReport();
  if (shellChanged && out_.refreshShell) out_.refreshShell();
}

std::string PolicyEngine::applyWallpaper() {
  std::string sid;
  {
    std::lock_guard lock(mu_);
    sid = sid_;
  }
  PlanInput in;
  if (contains(lockedNow(p_.registry, largeDownloads_), "wallpaper")) in.items = {"wallpaper"};
  if (std::string root = p_.host.env("SystemRoot"); !root.empty()) in.systemRoot = root;
  in.teacherWallpaper = teacherWallpaper(dataDir_);
  in.defaultWallpaper = defaultWallpaper(in.systemRoot);
  in.userSid = userRoot(sid);
  std::lock_guard steps(stepsMu_);
  return joinedFailures(applySteps(planWallpaper(in), {p_.registry, p_.processes, p_.random}));
}

proto::PolicyReport PolicyEngine::report() {
  PolicyState state = this->state();
  const std::int64_t t = now();
  return {lockedNow(p_.registry, largeDownloads_), state.until > t ? state.until : 0, !state.items.empty(),
          state.usbUntil > t ? state.usbUntil : 0};
}

void PolicyEngine::sendReport() {
  if (out_.report) out_.report(report());
}

void PolicyEngine::setItems(std::string_view text) {
  Items items = parseItems(text);
  bool changed = false;
  {
    std::lock_guard lock(mu_);
    changed = joinItems(items) != joinItems(state_.items);
    state_.items = std::move(items);
    if (state_.items.empty()) state_.until = state_.usbUntil = 0;
    save(state_);
  }
  if (changed) apply("professor mudou os itens");
  else sendReport();
}

void PolicyEngine::lock(const std::string& reason) {
  bool wasReleased = false;
  {
    std::lock_guard lock(mu_);
    wasReleased = state_.until >= 1 || state_.usbUntil > 0;
    state_.until = state_.usbUntil = 0;
    save(state_);
  }
  apply(reason);
  if (wasReleased) out_.toast("pol_locked", "");
}

void PolicyEngine::release(std::int64_t requested, const std::string& reason) {
  const int minutes = clampMinutes(requested);
  bool anything = false;
  {
    std::lock_guard lock(mu_);
    anything = !state_.items.empty();
    if (anything) {
      state_.until = now() + minutes * 60;
      save(state_);
    }
  }
  if (!anything) return out_.toast("pol_none", "");
  apply(reason);
  out_.toast("pol_released", std::to_string(minutes));
}

void PolicyEngine::releaseUsb(std::int64_t requested) {
  const int minutes = clampMinutes(requested);
  bool usbLocked = false;
  {
    std::lock_guard lock(mu_);
    usbLocked = contains(state_.items, "usb");
    if (usbLocked) {
      state_.usbUntil = now() + minutes * 60;
      save(state_);
    }
  }
  if (!usbLocked) return sendReport();
  apply("pen drive liberado pelo professor");
  out_.toast("usb_released", std::to_string(minutes));
}

void PolicyEngine::checkExpiry() {
  const std::int64_t t = now();
  bool generalEnded = false, usbEnded = false;
  {
    std::lock_guard lock(mu_);
    if (state_.until >= 1 && t >= state_.until) generalEnded = true, state_.until = 0;
    if (state_.usbUntil >= 1 && t >= state_.usbUntil) usbEnded = true, state_.usbUntil = 0;
    if (generalEnded || usbEnded) save(state_);
  }
  if (generalEnded) {
    apply("fim do prazo de liberacao");
    out_.toast("pol_locked", "");
  } else if (usbEnded) {
    apply("fim do prazo do pen drive");
    out_.toast("usb_locked", "");
  }
}

}  // namespace tavelo::agente::features::protections
