#include "professor/app/windows_description.h"

#include <charconv>

#include "base/strings.h"

namespace tavelo::professor {

namespace {

constexpr long kLastWindows10Build = 21999;

bool isWindows11Build(const std::string& build) {
  long number = 0;
  auto [end, ec] = std::from_chars(build.data(), build.data() + build.size(), number);
  return ec == std::errc{} && end == build.data() + build.size() && number > kLastWindows10Build;
}

}  // namespace

std::string describeWindows(std::string product, const std::string& displayVersion, const std::string& build) {
  if (isWindows11Build(build))
    if (auto at = product.find("Windows 10"); at != std::string::npos) product.replace(at, 10, "Windows 11");
  std::string text = product;
  if (!displayVersion.empty()) text += " " + displayVersion;
  if (!build.empty()) text += " build " + build;
  return std::string(trim(text));
}

}  // namespace tavelo::professor
