#include <gtest/gtest.h>

#include "professor/features/exec/exec_api.h"
#include "professor_console.h"

using namespace tavelo;
using namespace tavelo::professor;
using namespace std::chrono_literals;

namespace {

const TimePoint kT0 = TimePoint(1700000000000ms);

TEST(ExecJobs, AcceptsOneAnswerFromEachAddressedNotebookWhileTheJobExists) {
  ExecJobs jobs;
  const std::string job = jobs.create(kT0);
  EXPECT_EQ(job.size(), 12u);
  jobs.addRecipient(job, "a1");
  jobs.addRecipient(job, "a2");
  jobs.addRecipient(job, "gone");
  jobs.dropRecipient(job, "gone");  // its send failed

  struct Case {
    const char* job;
    const char* agent;
    bool accepted;
  } cases[] = {
      {"", "a1", false},        // unknown job
      {"x", "a1", false},       // unknown job
      {nullptr, "a3", false},   // not sent the job
      {nullptr, "gone", false}, // its send failed
      {nullptr, "a1", true},
      {nullptr, "a1", false},   // a second answer
  };
  for (const Case& c : cases)
    EXPECT_EQ(jobs.record(c.job ? c.job : job, c.agent, "Sala 1", "oi\n", 3), c.accepted) << c.agent;

  ExecPoll poll = jobs.poll(job);
  EXPECT_EQ(poll.expect, 2);
  ASSERT_TRUE(poll.results);
  ASSERT_EQ(poll.results->size(), 1u);
  EXPECT_EQ((*poll.results)[0].id, "a1");
  EXPECT_EQ((*poll.results)[0].name, "Sala 1");
  EXPECT_EQ((*poll.results)[0].code, 3);
}

TEST(ExecJobs, CutsOutputAtACharacterBoundary) {
  ExecJobs jobs;
  const std::string job = jobs.create(kT0);
  jobs.addRecipient(job, "a1");
  std::string big(kExecOutputKept - 1, 'x');
  big += "\xc3\xa9 and more";
  ASSERT_TRUE(jobs.record(job, "a1", "n", big, 0));
  EXPECT_EQ((*jobs.poll(job).results)[0].out, std::string(kExecOutputKept - 1, 'x'));
}

TEST(ExecJobs, AnOldJobLastsUntilALaterJobStartsAndTheCountIsBounded) {
  ExecJobs jobs;
  const std::string old = jobs.create(kT0);
  jobs.addRecipient(old, "a1");
  EXPECT_TRUE(jobs.poll(old).results);  // polled long after: still there
  jobs.create(kT0 + kExecJobLife - 1s);
  EXPECT_TRUE(jobs.poll(old).results);
  jobs.create(kT0 + kExecJobLife + 1s);
  EXPECT_FALSE(jobs.poll(old).results);
  EXPECT_FALSE(jobs.record(old, "a1", "n", "late", 0));

  std::vector<std::string> ids;
  for (std::size_t i = 0; i < kMaxExecJobs + 5; ++i) ids.push_back(jobs.create(kT0 + kExecJobLife + 2s + i * 1ms));
  EXPECT_FALSE(jobs.poll(ids[0]).results);
  EXPECT_TRUE(jobs.poll(ids.back()).results);
}

TEST(ExecLogLine, HidesSensitiveCommandsAndEscapesControlCharacters) {
  EXPECT_EQ(execLogLine("abc", 2, "echo a\n2026/01/01 falso"), "exec abc em 2 maquina(s): echo a\\n2026/01/01 falso");
  EXPECT_EQ(execLogLine("abc", 1, "net user x segredo #sensivel"),
            "exec abc em 1 maquina(s): (comando sensivel, texto oculto)");
}

TEST(ApiExec, SendsEachOnlineNotebookOnceAndCountsOnlyThose) {
  Room<> f;
  auto res = f.post("/api/exec", R"({"ids":["a1","a1","a3","zz"],"text":"echo oi"})");
  ASSERT_EQ(res.status, 200);
  auto reply = *json::parse(bodyOf(res));
  EXPECT_EQ(reply["expect"], 1);
  const std::string job = reply["job"];
  ASSERT_EQ(f.written("a1").size(), 1u);
  EXPECT_EQ(*json::parse(f.written("a1")[0]), json::parse(R"({"t":"cmd","c":"exec","k":")" + job + R"(","text":"echo oi"})"));
  EXPECT_TRUE(f.written("a2").empty());
  EXPECT_EQ(bodyOf(f.get("/api/exec", "job=" + job)), "{\"expect\":1,\"results\":[]}\n");
}

TEST(ApiExec, RefusesBlankOrMalformedRequestsAndAnswersUnknownJobsWithNull) {
  Room<> f;
  for (const char* body : {R"({"ids":[],"text":"  \t "})", "nao json", R"({"ids":"a1","text":"x"})", "[]"}) {
    auto res = f.post("/api/exec", body);
    EXPECT_EQ(res.status, 400) << body;
    EXPECT_EQ(bodyOf(res), "pedido invalido");
  }
  EXPECT_TRUE(f.written("a1").empty());
  EXPECT_EQ(bodyOf(f.get("/api/exec", "job=000000000000")), "{\"expect\":0,\"results\":null}\n");
}

}  // namespace
