#pragma once
// The technical report the teacher may send to support: this computer, the region, the
// notebooks grouped by state and version, and the masked end of the console's log.
#include <ctime>
#include <string>
#include <vector>

namespace tavelo::professor {

// One notebook as the report counts it.
struct ReportNotebook {
  std::string version;    // its agent's version
  std::string interface;  // the network interface it connects through
  std::string edition;    // its Windows edition
  bool online = false;
};

struct ReportFacts {
  std::time_t generated = 0;
  std::string consoleVersion;
  std::string system;  // the teacher's computer's system and version
  std::string country, timeZone;
  std::vector<ReportNotebook> notebooks;
  std::vector<std::string> logLines;  // already masked
};

// How many log lines the report carries.
inline constexpr std::size_t kReportLogLines = 150;

std::string technicalReport(const ReportFacts& facts);

}  // namespace tavelo::professor
