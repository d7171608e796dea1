#include "agente/features/open/urls.h"

#include "base/strings.h"

namespace tavelo::agente::features::open {

std::string normalizeURL(std::string_view address) {
  std::string text(trim(address));
  if (text.find("://") == std::string::npos) text = "https://" + text;
  return text;
}

bool webAddress(std::string_view normalized) {
  const std::string lower = toLower(normalized.substr(0, 8));
  return lower.starts_with("http://") || lower.starts_with("https://");
}

std::string siteLabel(std::string_view address) {
  const std::string url = normalizeURL(address);
  const auto scheme = url.find("://");
  std::string_view rest = std::string_view(url).substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest.front() != '[') rest = rest.substr(0, rest.find(':'));  // drop the port
  if (rest.empty()) return url;
  std::string host(rest);
  if (toLower(host).starts_with("www.")) host.erase(0, 4);
  return host;
}

OpenResult openURLIn(IShell& shell, std::string_view browser, std::string_view address) {
  const std::string url = normalizeURL(address);
  if (!webAddress(url)) return {};
  if (browser == "chrome" || browser == "msedge" || browser == "firefox") {
    if (shell.openWithArgument(std::string(browser) + ".exe", url)) return {true, false};
    return {shell.open(url, ""), true};
  }
  return {shell.open(url, ""), false};
}

}  // namespace tavelo::agente::features::open
