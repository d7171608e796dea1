// Routines by the notebook's own clock: when each step becomes due (a movable clock ticking every
// 5 s through the cases that matter), what survives a restart, and a pushed routine carried out
// by the service as if the console had sent it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "agente/features/schedules/agenda.h"
#include "agente/features/schedules/occurrences.h"
#include "agente/features/schedules/routine_close.h"
#include "agente/features/schedules/schedules.h"
#include "agente/service/tests/service_fixture.h"
#include "agente/ui/tests/sim_ui_fixture.h"
#include "base/files.h"
#include "base/local_time.h"
#include "temp_dir.h"

namespace tavelo::agente::features::schedules {
namespace {

constexpr const char* kSelf = "0123456789abcdef0123456789abcdef";

// The notebook's time zone for one test: routines follow the local calendar.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~LocalZone() {
    if (saved_) ::setenv("TZ", saved_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

// Brasília's offset all year round, written as a rule so no zone database is needed.
constexpr const char* kBrasilia = "BRT3";

std::time_t local(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return fromLocalTime(t);
}

std::string clockText(std::time_t at) {
  const std::tm t = localTime(at);
  char text[32];
  std::snprintf(text, sizeof text, "%s %02d:%02d:%02d", localDate(at).c_str(), t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::string pushed(std::int64_t now, const std::string& list) {
  return "{\"now\":" + std::to_string(now) + ",\"list\":" + list + "}";
}

// Ticks every 5 s from `from` to `to`; each due step as "<local time> <text of the step>".
std::vector<std::string> ticks(Agenda& agenda, std::time_t from, std::time_t to) {
  std::vector<std::string> ran;
  for (std::time_t now = from; now <= to; now += 5)
    for (const agDue& due : agenda.agendaTick(now)) ran.push_back(clockText(now) + " " + due.st.Text);
  return ran;
}

TEST(Schedules, WeekdayRoutineRunsEachStepOnceADayMondayToFriday) {
  LocalZone zone(kBrasilia);
  TempDir dir;
  Agenda agenda(dir.path(), kSelf);
  agenda.agendaSet(pushed(0, R"([{"id":"fim","name":"Fim de aula","kind":"weekdays","time":"09:15","steps":[
      {"off":-5,"act":"msg","text":"m5"},{"off":-2,"act":"msg","text":"m2"},{"off":0,"act":"msg","text":"fim"},
      {"off":0,"act":"closewin","text":"x"}]}])"),
                   local(2026, 3, 7, 12, 0));
  // Sunday 8 March to Saturday 14 March 2026.
  const auto ran = ticks(agenda, local(2026, 3, 8, 0, 0), local(2026, 3, 14, 23, 59, 55));
  std::vector<std::string> expected;
  for (int day = 9; day <= 13; ++day) {
    const std::string date = "2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    for (const char* line : {" 09:10:00 m5", " 09:13:00 m2", " 09:15:00 fim", " 09:15:00 x"}) expected.push_back(date + line);
  }
  EXPECT_EQ(ran, expected);
}

struct DueCase {
  const char* what;
  std::string list;
  std::time_t from, to;
  std::vector<std::string> ran;
};

TEST(Schedules, EachCaseRunsExactlyTheStepsDueByTheNotebooksClock) {
  LocalZone zone(kBrasilia);
  const std::time_t noon = local(2026, 3, 10, 12, 0);
  const std::string onceAtNoon = std::to_string(noon);
  const DueCase cases[] = {
      {"a step before a moment just after midnight runs the evening before",
       R"([{"id":"d","kind":"daily","time":"00:05","steps":[{"off":-10,"act":"msg","text":"antes"},{"off":0,"act":"mute"}]}])",
       local(2026, 3, 9, 23, 50), local(2026, 3, 10, 0, 10), {"2026-03-09 23:55:00 antes", "2026-03-10 00:05:00 "}},
      {"a skipped date suppresses every step of that occurrence, the evening before too",
       R"([{"id":"d","kind":"daily","time":"00:05","skip":["2026-03-10"],"steps":[{"off":-10,"act":"msg","text":"antes"},{"off":0,"act":"mute"}]}])",
       local(2026, 3, 9, 23, 50), local(2026, 3, 10, 0, 10), {}},
      {"chosen days: Tuesday only",
       R"([{"id":"d","kind":"days","days":[2],"time":"7:45","steps":[{"off":0,"act":"url","text":"https://escola"}]}])",
       local(2026, 3, 9, 7, 40), local(2026, 3, 10, 7, 50), {"2026-03-10 07:45:00 https://escola"}},
      {"meant for other notebooks only",
       R"([{"id":"o","kind":"daily","time":"08:00","targets":["ffffffffffffffffffffffffffffffff"],"steps":[{"off":0,"act":"block"}]}])",
       local(2026, 3, 10, 7, 59), local(2026, 3, 10, 8, 1), {}},
      {"meant for this notebook among others",
       (std::string(R"([{"id":"o","kind":"daily","time":"08:00","targets":["ffffffffffffffffffffffffffffffff",")") + kSelf +
        R"("],"steps":[{"off":0,"act":"block","text":"b"}]}])"),
       local(2026, 3, 10, 7, 59), local(2026, 3, 10, 8, 1), {"2026-03-10 08:00:00 b"}},
      {"an unknown kind, an unreadable time and an unknown action are inert",
       R"([{"id":"k","kind":"monthly","time":"08:00","steps":[{"off":0,"act":"msg","text":"k"}]},
           {"id":"t","kind":"daily","time":"24:00","steps":[{"off":0,"act":"msg","text":"t"}]},
           {"id":"a","kind":"daily","time":"08:00","steps":[{"off":0,"act":"exec","text":"format c:"},{"off":0,"act":"msg","text":"a"}]}])",
       local(2026, 3, 10, 7, 0), local(2026, 3, 11, 9, 0), {"2026-03-10 08:00:00 a", "2026-03-11 08:00:00 a"}},
      {"once, and never again the next day",
       (R"([{"id":"u","kind":"once","at":)" + onceAtNoon + R"(,"steps":[{"off":-1,"act":"msg","text":"1"},{"off":0,"act":"msg","text":"0"}]}])"),
       local(2026, 3, 10, 11, 0), local(2026, 3, 11, 13, 0), {"2026-03-10 11:59:00 1", "2026-03-10 12:00:00 0"}},
      {"once without a moment never runs",
       R"([{"id":"u","kind":"once","at":0,"steps":[{"off":0,"act":"msg","text":"0"}]}])", 1, 400, {}},
      {"an offset beyond the clock's range is inert",
       R"([{"id":"u","kind":"daily","time":"08:00","steps":[{"off":-9223372036854775807,"act":"msg","text":"x"}]}])",
       local(2026, 3, 10, 7, 59), local(2026, 3, 10, 8, 1), {}},
  };
  for (const DueCase& c : cases) {
    TempDir dir;
    Agenda agenda(dir.path(), kSelf);
    agenda.agendaSet(pushed(0, c.list), noon);
    ASSERT_FALSE(agenda.current().List.empty()) << c.what;
    EXPECT_EQ(ticks(agenda, c.from, c.to), c.ran) << c.what;
  }
}

TEST(Schedules, OnceRunsAtTheSameRealMomentWhateverTheConsolesClock) {
  LocalZone zone(kBrasilia);
  TempDir dir;
  Agenda agenda(dir.path(), kSelf);
  const std::time_t notebookNow = local(2026, 3, 10, 9, 0);
  const std::time_t consoleNow = notebookNow - 120;  // the console's clock runs 2 minutes behind
  // "In 5 minutes" on the console: 09:03 by its clock, which is 09:05 by the notebook's, five
  // real minutes from now.
  const std::time_t at = consoleNow + 5 * 60;
  agenda.agendaSet(pushed(consoleNow, R"([{"id":"u","kind":"once","at":)" + std::to_string(at) +
                                          R"(,"steps":[{"off":0,"act":"msg","text":"agora"}]}])"),
                   notebookNow);
  EXPECT_EQ(agenda.current().Skew, 120);
  EXPECT_EQ(ticks(agenda, notebookNow, notebookNow + 600), std::vector<std::string>{"2026-03-10 09:05:00 agora"});
  // The measured difference is kept with the list, and the list's own text keeps it too.
  EXPECT_NE(readFile(dir.path() / "agenda.json").value_or("").find("\"skew\": 120"), std::string::npos);
}

TEST(Schedules, DailyRoutineKeepsItsLocalHourAcrossAClockChange) {
  LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");  // summer time from the last Sunday of March
  TempDir dir;
  Agenda agenda(dir.path(), kSelf);
  agenda.agendaSet(pushed(0, R"([{"id":"d","kind":"daily","time":"09:00","steps":[{"off":0,"act":"msg","text":"bom dia"}]}])"),
                   local(2026, 3, 27, 12, 0));
  EXPECT_EQ(ticks(agenda, local(2026, 3, 28, 8, 0), local(2026, 3, 29, 10, 0)),
            (std::vector<std::string>{"2026-03-28 09:00:00 bom dia", "2026-03-29 09:00:00 bom dia"}));
  EXPECT_EQ(local(2026, 3, 29, 9, 0) - local(2026, 3, 28, 9, 0), 23 * 3600);
}

TEST(Schedules, ARestartRunsAStepStillInItsWindowAndNeverOneAlreadyRun) {
  LocalZone zone(kBrasilia);
  const std::string list =
      pushed(0, R"([{"id":"fim","name":"Fim","kind":"daily","time":"09:15","steps":[{"off":0,"act":"msg","text":"fim"}]}])");
  struct Restart {
    std::time_t at;
    std::size_t runs;
  };
  for (const Restart r : {Restart{local(2026, 3, 10, 9, 15, 40), 1}, Restart{local(2026, 3, 10, 9, 17), 0}}) {
    TempDir dir;
    {
      Agenda before(dir.path(), kSelf);
      before.agendaSet(list, local(2026, 3, 10, 8, 0));
      EXPECT_TRUE(ticks(before, local(2026, 3, 10, 9, 14), local(2026, 3, 10, 9, 14, 55)).empty());
    }
    Agenda after(dir.path(), kSelf);  // the service started again, the notebook was off meanwhile
    after.loadAgenda();
    EXPECT_EQ(after.agendaTick(r.at).size(), r.runs) << clockText(r.at);
    Agenda again(dir.path(), kSelf);
    again.loadAgenda();
    EXPECT_TRUE(again.agendaTick(r.at + 5).empty()) << "what ran is remembered across a restart";
  }
}

TEST(Schedules, TheSameListPushedAgainDoesNotRepeatWhatRan) {
  LocalZone zone(kBrasilia);
  TempDir dir;
  Agenda agenda(dir.path(), kSelf);
  const std::string list =
      pushed(0, R"([{"id":"fim","kind":"daily","time":"09:15","steps":[{"off":0,"act":"msg","text":"a"},{"off":1,"act":"msg","text":"b"}]}])");
  agenda.agendaSet(list, local(2026, 3, 10, 9, 0));
  EXPECT_EQ(agenda.agendaTick(local(2026, 3, 10, 9, 15, 10)).size(), 1u);
  agenda.agendaSet(list, local(2026, 3, 10, 9, 15, 20));
  EXPECT_TRUE(agenda.agendaTick(local(2026, 3, 10, 9, 15, 25)).empty());
  EXPECT_EQ(agenda.agendaTick(local(2026, 3, 10, 9, 16, 5)).size(), 1u) << "the later step still runs";
}

TEST(Schedules, ForgetsWhatRanMoreThanThreeDaysAgoOnceSomethingNewRuns) {
  LocalZone zone(kBrasilia);
  TempDir dir;
  const std::time_t now = local(2026, 3, 10, 9, 15, 5);
  const std::int64_t old = now - kDoneKeptSeconds - 1, recent = now - kDoneKeptSeconds;
  ASSERT_FALSE(writeFileAtomic(dir.path() / "agenda_state.json",
                               R"({"x|2026-03-06|0": )" + std::to_string(old) + R"(, "x|2026-03-07|0": )" + std::to_string(recent) + "}",
                               kModePublic));
  Agenda agenda(dir.path(), kSelf);
  agenda.loadAgenda();
  agenda.agendaSet(pushed(0, R"([{"id":"fim","kind":"daily","time":"09:15","steps":[{"off":0,"act":"msg"}]}])"), now);
  ASSERT_EQ(agenda.agendaTick(now).size(), 1u);
  const std::map<std::string, std::int64_t> expected{{"fim|2026-03-10|0", now}, {"x|2026-03-07|0", recent}};
  EXPECT_EQ(agenda.done(), expected);
  Agenda reloaded(dir.path(), kSelf);
  reloaded.loadAgenda();
  EXPECT_EQ(reloaded.done(), expected);
}

TEST(Schedules, AnUnreadableListKeepsTheOneInForce) {
  LocalZone zone(kBrasilia);
  TempDir dir;
  Agenda agenda(dir.path(), kSelf);
  agenda.agendaSet(R"({"NOW":0,"List":[{"ID":"a","Kind":"daily","Time":"08:00","Steps":[{"Off":0,"Act":"mute"}]}]})", 100);
  ASSERT_EQ(agenda.current().List.size(), 1u) << "keys are read without regard to case";
  for (const char* bad : {"{", "[]", R"({"list":{}})", R"({"list":[{"steps":[{"off":"5"}]}]})", R"({"list":[{"days":[1.5]}]})",
                          R"({"now":"x","list":[]})"}) {
    agenda.agendaSet(bad, 100);
    EXPECT_EQ(agenda.current().List.size(), 1u) << bad;
  }
  agenda.agendaSet(R"({"now":50,"list":null})", 100);
  EXPECT_TRUE(agenda.current().List.empty()) << "an empty list drops every routine";
  EXPECT_EQ(agenda.current().Skew, 50);

  // A damaged file at start: set aside, and no routine until the console sends the list again.
  ASSERT_FALSE(writeFileAtomic(dir.path() / "agenda.json", "{\"list\": [", kModePublic));
  Agenda restarted(dir.path(), kSelf);
  restarted.loadAgenda();
  EXPECT_TRUE(restarted.current().List.empty());
  EXPECT_EQ(readFile(dir.path() / "agenda.json.bad").value_or(""), "{\"list\": [");
}

TEST(Schedules, ReadsTheTimeOfDayLikeHoursColonMinutes) {
  struct Case {
    const char* text;
    std::optional<std::pair<int, int>> read;
  };
  const Case cases[] = {
      {"09:15", std::pair{9, 15}}, {"9:5", std::pair{9, 5}},   {" 7: 45", std::pair{7, 45}}, {"23:59", std::pair{23, 59}},
      {"00:00", std::pair{0, 0}},  {"09:15:30", std::pair{9, 15}}, {"24:00", std::nullopt},     {"12:60", std::nullopt},
      {"1215", std::nullopt},      {"-1:00", std::nullopt},        {"", std::nullopt},          {"ab:cd", std::nullopt},
      {"99999999999:00", std::nullopt},
  };
  for (const Case& c : cases) {
    auto t = hhmm(c.text);
    EXPECT_EQ(t ? std::optional(std::pair{t->hour, t->minute}) : std::nullopt, c.read) << c.text;
  }
}

TEST(Schedules, TheServiceCarriesOutADueStepAsIfTheConsoleHadSentIt) {
  ServiceFixture f(registerService);
  auto helper = f.helper(f.service->secret());
  EXPECT_EQ(ServiceFixture::next(*helper), R"(J{"t":"conn"})");
  // The notebook's clock runs an hour ahead of the real one (and of the console's).
  ASSERT_FALSE(writeFileAtomic(f.dir.path() / "standin" / "clock.json", R"({"offsetSeconds": 3600})", kModePublic));
  const auto consoleNow = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  f.service->dispatch(net::MessageKind::text,
                      proto::encode(proto::commandWithText(
                          "agenda", pushed(consoleNow, R"([{"id":"u","name":"Aviso \"já\"","kind":"once","at":)" +
                                                           std::to_string(consoleNow + 1) +
                                                           R"(,"steps":[{"off":0,"act":"msg","text":"Guardem o material"},{"off":0,"act":"closewin"}]}])"))));
  // The check runs every 5 s.
  ipc::Frame frame;
  ASSERT_FALSE(helper->read(frame, 8000ms));
  EXPECT_EQ(frame.payload, R"({"t":"cmd","c":"msg","text":"Guardem o material"})");
  const auto first = std::chrono::steady_clock::now();
  ASSERT_FALSE(helper->read(frame, 4000ms));
  EXPECT_EQ(frame.payload, R"({"t":"cmd","c":"closewin","text":"routine"})");
  EXPECT_GE(std::chrono::steady_clock::now() - first, 1900ms) << "2 s between the steps";
}

}  // namespace
}  // namespace tavelo::agente::features::schedules

namespace tavelo::agente {
namespace {

TEST_F(SimUiTest, TheEndOfLessonKeepsTheWindowsWhenCancelledAndElseClosesThemWithForce) {
  struct Case {
    bool cancelled;
    int closeRequests;
    const char* toast;  // nullptr: none
    bool closed;
  };
  const Case cases[] = {
      {true, 3, "Janelas mantidas", false},
      {false, 2, "Janelas fechadas", true},
      {false, 0, nullptr, true},  // nothing was open: nothing to tell
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(eventually([&] { return !ui->find(ui::kToastClass); })) << "the last case's toast had its time";
    TaskRunner tasks;
    Toasts toasts(*ui, tasks);
    std::string asked;
    bool closed = false;
    features::schedules::routineClose({
        .countdownCancel = [&](const char* text, int seconds) {
          asked = std::string(text) + " / " + std::to_string(seconds);
          return c.cancelled;
        },
        .closeAllForced = [&] {
          closed = true;
          return c.closeRequests;
        },
        .toasts = toasts,
    });
    EXPECT_EQ(asked, std::string(features::schedules::kCountdownText) + " / 30");
    EXPECT_EQ(closed, c.closed) << c.toast;
    if (c.toast) {
      ASSERT_TRUE(eventually([&] {
        auto v = ui->find(ui::kToastClass);
        return v && textOp(v->list, c.toast);
      })) << c.toast;
    } else {
      std::this_thread::sleep_for(50ms);
      EXPECT_FALSE(ui->find(ui::kToastClass).has_value());
    }
  }
}

}  // namespace
}  // namespace tavelo::agente
