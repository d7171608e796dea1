#include "professor/features/support/support.h"

#include <ctime>

#include "base/files.h"
#include "base/strings.h"
#include "professor/app/addresses.h"
#include "professor/app/data_names.h"
#include "professor/features/support/log_tail.h"
#include "professor/features/support/support_api.h"
#include "professor/features/support/support_service.h"
#include "professor/features/support/technical_report.h"
#include "proto/version.h"

namespace tavelo::professor {

namespace {

constexpr std::size_t kSecretFileLimit = 4096;

std::string trimmedFile(const std::filesystem::path& file) {
  auto text = readFile(file, kSecretFileLimit);
  return text ? std::string(trim(*text)) : std::string();
}

// Builds the report from the console's state at the moment it is asked for.
class ReportBuilder {
 public:
  ReportBuilder(FeatureContext& context, const RegionStore& region)
      : dataDir_(context.dataDir), os_(context.os), registry_(context.registry), region_(region) {}

  std::string build() const {
    ReportFacts facts;
    facts.generated = std::time(nullptr);
    facts.consoleVersion = std::string(proto::kAgentVersion);
    facts.system = os_.systemDescription();
    const Region region = region_.current();
    facts.country = region.country;
    facts.timeZone = region.timeZone;
    LogSecrets secrets = consoleSecrets();
    for (const AgentPtr& agent : registry_.all()) {
      agent->with([&](const AgentState& s) {
        facts.notebooks.push_back({s.info.Ver, s.info.Via, s.info.Ed, s.conn != nullptr});
        if (!s.info.User.empty()) secrets.userNames.push_back(s.info.User);
      });
    }
    facts.logLines = lastLogLines(dataDir_ / data_names::kLog, kReportLogLines, secrets);
    return technicalReport(facts);
  }

 private:
  LogSecrets consoleSecrets() const {
    LogSecrets secrets;
    for (const char* name : {data_names::kToken, data_names::kPanelKey})
      if (std::string secret = trimmedFile(dataDir_ / name); !secret.empty()) secrets.literals.push_back(secret);
    for (const IpAddress& ip : allAddresses(os_)) secrets.ownAddresses.push_back(ip.text());
    return secrets;
  }

  std::filesystem::path dataDir_;
  ConsoleOs& os_;
  Registry& registry_;
  const RegionStore& region_;
};

}  // namespace

void registerSupport(FeatureContext& context, const RegionStore& region) {
  auto& builder = context.own<ReportBuilder>(context, region);
  const std::filesystem::path settings = context.dataDir / kSupportSettings;
  auto& desk = context.own<SupportDesk>(SupportDesk{
      .report = [&builder] { return builder.build(); },
      .host = context.os.hostName(),
      .version = std::string(proto::kAgentVersion),
      .country = [&region] { return region.current().country; },
      // The address is read on every call: a technician may change it without a restart.
      .send = [settings](const std::string& body) {
        return net::httpsPost({.url = supportUrl(settings), .contentType = "application/json", .body = body});
      },
  });
  context.panel.route("/api/suporte", kSupportBodyLimit, [&desk](const net::HttpRequest& request) { return apiSupport(request, desk); });
}

}  // namespace tavelo::professor
