#include "proto/toast.h"

namespace tavelo::proto {

namespace {
constexpr std::string_view kToast = "toast";
}  // namespace

Msg toToastCommand(const Toast& toast) {
  Msg m = commandWithText(kToast, toast.parameter);
  m.Key = toast.key;
  return m;
}

std::optional<Toast> readToastCommand(const Msg& msg) {
  if (!isCommand(msg, kToast)) return std::nullopt;
  return Toast{msg.Key, msg.Text};
}

}  // namespace tavelo::proto
