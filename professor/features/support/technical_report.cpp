#include "professor/features/support/technical_report.h"

#include <cstdio>
#include <map>

#include "base/local_time.h"

namespace tavelo::professor {

namespace {

std::string dayAndTime(std::time_t when) {
  const std::tm t = localTime(when);
  char buf[96];  // room for any int the fields could hold
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour,
                t.tm_min, t.tm_sec);
  return buf;
}

std::string describe(const ReportNotebook& n) {
  return std::string(n.online ? "online" : "offline") + " | agente " + n.version + " | " + n.interface + " | Windows " + n.edition;
}

// Each distinct description with its count, in byte order of the descriptions.
std::string notebookLines(const std::vector<ReportNotebook>& notebooks) {
  std::map<std::string, int> counts;
  for (const ReportNotebook& n : notebooks) ++counts[describe(n)];
  std::string out;
  for (const auto& [description, count] : counts) out += "  " + std::to_string(count) + "x " + description + "\n";
  return out;
}

}  // namespace

std::string technicalReport(const ReportFacts& facts) {
  int online = 0;
  for (const ReportNotebook& n : facts.notebooks) online += n.online;
  std::string out;
  out += "Gerado em " + dayAndTime(facts.generated) + "\n";
  out += "Painel " + facts.consoleVersion + "\n";
  out += "Windows do professor: " + facts.system + "\n";
  out += "Pais/fuso: " + facts.country + " / " + facts.timeZone + "\n";
  out += "Notebooks: " + std::to_string(facts.notebooks.size()) + " conhecidos, " + std::to_string(online) + " online\n";
  out += notebookLines(facts.notebooks);
  out += "\nUltimos registros do painel:\n";
  for (const std::string& line : facts.logLines) out += line + "\n";
  return out;
}

}  // namespace tavelo::professor
