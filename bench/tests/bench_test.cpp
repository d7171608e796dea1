// Tests of the load generator's own pieces: what it measures must be read right, or its figures
// mean nothing.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <memory>
#include <vector>

#include "bench/baseline_replies.h"
#include "bench/console_replies.h"
#include "bench/frame_stamp.h"
#include "bench/latency.h"
#include "bench/pause_watch.h"
#include "bench/proc_stats.h"
#include "bench/pushed_file_check.h"
#include "bench/sample_jpeg.h"
#include "bench/sim_notebook.h"
#include "bench/sink_process.h"
#include "proto/files.h"

namespace tavelo::bench {
namespace {

struct Decoded {
  int width = 0, height = 0;
};

// Decodes the whole picture, as a browser would; nothing when it is not a valid JPEG.
std::optional<Decoded> decodeJpeg(std::string_view jpeg) {
  std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
  auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), data, jpeg.size(), &width, &height, &subsampling, &colorspace) != 0)
    return std::nullopt;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
  if (tjDecompress2(handle.get(), data, jpeg.size(), pixels.data(), width, 0, height, TJPF_RGB, 0) != 0)
    return std::nullopt;
  return Decoded{width, height};
}

TEST(SampleJpeg, ComesCloseToTheSizeOfThumbnailsAndLiveFrames) {
  struct Case {
    JpegSpec desc;
  } cases[] = {{{480, 270, 55, 30 * 1024}}, {{1280, 720, 65, 150 * 1024}}};
  for (const Case& c : cases) {
    const std::string jpeg = makeSampleJpeg(c.desc);
    auto decoded = decodeJpeg(jpeg);
    ASSERT_TRUE(decoded) << c.desc.width;
    EXPECT_EQ(decoded->width, c.desc.width);
    EXPECT_EQ(decoded->height, c.desc.height);
    EXPECT_NEAR(static_cast<double>(jpeg.size()), static_cast<double>(c.desc.targetBytes), 0.1 * c.desc.targetBytes);
  }
}

TEST(FrameStamp, EachFrameSaysWhichOneItIsAndStillDecodes) {
  const std::string jpeg = makeSampleJpeg({160, 90, 50, 4000});
  StampedFrame frame(jpeg);
  for (FrameStamp stamp : {FrameStamp{0, 1}, FrameStamp{499, 123456789012ull}, FrameStamp{7, 2}}) {
    const std::string_view message = frame.message(stamp);
    ASSERT_EQ(message[0], '\x01');  // a frame message
    const std::string_view stamped = message.substr(1);
    EXPECT_EQ(readStamp(stamped), stamp);
    auto decoded = decodeJpeg(stamped);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 160);
  }
}

TEST(FrameStamp, PicturesWithoutAStampHaveNone) {
  const std::string jpeg = makeSampleJpeg({160, 90, 50, 4000});
  EXPECT_FALSE(readStamp(jpeg));
  EXPECT_FALSE(readStamp(""));
  std::string stamped(StampedFrame(jpeg).message({3, 4}).substr(1));
  stamped[6] = 'X';  // the comment no longer starts with the tool's prefix
  EXPECT_FALSE(readStamp(stamped));
}

TEST(ProcStats, ReadsCpuTicksAfterACommandNameWithSpacesAndParentheses) {
  const std::string stat = "4242 (pro fessor) x) S 1 4242 4242 0 -1 4194560 1 2 3 4 250 37 0 0 20 0 9 0 100 200 300";
  EXPECT_EQ(cpuTicksFromStat(stat), 287u);
  EXPECT_FALSE(cpuTicksFromStat("4242 (professor) S 1 2 3"));
  EXPECT_FALSE(cpuTicksFromStat("no parenthesis here"));
}

TEST(ProcStats, ReadsResidentMemoryFromStatus) {
  EXPECT_EQ(residentKbFromStatus("Name:\tprofessor\nVmPeak:\t  999 kB\nVmRSS:\t   51234 kB\nThreads:\t12\n"), 51234);
  EXPECT_FALSE(residentKbFromStatus("Name:\tprofessor\nThreads:\t12\n"));
  EXPECT_FALSE(residentKbFromStatus("VmRSS:\t   many kB\n"));
}

TEST(ProcStats, AddsVoluntaryAndInvoluntaryContextSwitches) {
  EXPECT_EQ(contextSwitchesFromStatus("Name:\tprofessor\nvoluntary_ctxt_switches:\t1200\n"
                                      "nonvoluntary_ctxt_switches:\t34\n"),
            1234u);
  EXPECT_FALSE(contextSwitchesFromStatus("Name:\tprofessor\nvoluntary_ctxt_switches:\t1200\n"));
}

TEST(Latency, NearestRankPercentiles) {
  LatencySamples samples;
  EXPECT_EQ(samples.percentileMs(0.99), 0);
  for (int ms = 100; ms >= 1; --ms) samples.add(std::chrono::milliseconds(ms));
  EXPECT_DOUBLE_EQ(samples.percentileMs(0.5), 50);
  EXPECT_DOUBLE_EQ(samples.percentileMs(0.99), 99);
  EXPECT_DOUBLE_EQ(samples.percentileMs(1), 100);
  LatencySamples slow;
  slow.add(std::chrono::milliseconds(900));
  samples.merge(slow);
  EXPECT_EQ(samples.count(), 101u);
  EXPECT_DOUBLE_EQ(samples.percentileMs(1), 900);
}

TEST(PauseWatch, OnlyWakeUpsLaterThanTheThresholdArePauses) {
  using std::chrono::microseconds;
  PauseFigures f;
  for (auto late : {microseconds(300), microseconds(2000), microseconds(2500), microseconds(12000)})
    tallyWakeUp(f, late);
  EXPECT_EQ(f.pauses, 2u);
  EXPECT_DOUBLE_EQ(f.longestMs, 12);
  EXPECT_DOUBLE_EQ(f.pausedMs, 14.5);
}

TEST(ConsoleReplies, ReadsTheCardsOfTheNotebookList) {
  auto cards = parseCards(R"([{"id":"a1","host":"PC1","online":true,"user":"bench","ageMs":3},)"
                          R"({"id":"b2","online":false,"user":""}])");
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->size(), 2u);
  EXPECT_EQ((*cards)[0].id, "a1");
  EXPECT_TRUE((*cards)[0].online);
  EXPECT_EQ((*cards)[0].user, "bench");
  EXPECT_FALSE((*cards)[1].online);
  EXPECT_FALSE(parseCards(R"({"id":"a1"})"));
  EXPECT_FALSE(parseCards(R"([{"id":1}])"));
}

TEST(BaselineReplies, TheSinksListHasEveryNotebookOnlineUnderItsOwnId) {
  // The tabs fetch a frame for every online card: a list that lost a notebook or showed it
  // offline would make the baseline do less work than the console.
  auto cards = parseCards(baselineAgentsReply(3, "bench"));
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->size(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ((*cards)[i].id, notebookId(i));
    EXPECT_TRUE((*cards)[i].online);
    EXPECT_EQ((*cards)[i].user, "bench");
  }
}

TEST(ConsoleReplies, CountsTheMachinesOfAPhase) {
  const char* text = R"({"a":{"host":"PC1","user":"storm"},"b":{"user":"bench"},"c":{"user":"storm"}})";
  EXPECT_EQ(machinesWithUser(text, "storm"), 2u);
  EXPECT_EQ(machinesWithUser(text, "other"), 0u);
  EXPECT_FALSE(machinesWithUser("[1,2]", "storm"));
}

TEST(ConsoleReplies, OnlyRoutineLogLinesAreExpected) {
  const std::string output =
      "2024/05/01 10:00:00 Painel em http://127.0.0.1:8766\n"
      "Painel em http://127.0.0.1:8766/?k=0123456789abcdef0123456789abcdef\n"
      "2024/05/01 10:00:01 agente conectado: SALA-PC0001 (127.0.0.1) be4c0000\n"
      "2024/05/01 10:00:02 agente saiu: SALA-PC0001 (127.0.0.1)\n"
      "net: websocket connection from 127.0.0.1: bad alloc\n"
      "2024/05/01 10:00:03 nao consegui gravar maquinas.json: disk full\n";
  const auto lines = unexpectedLogLines(output);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "net: websocket connection from 127.0.0.1: bad alloc");
  EXPECT_EQ(lines[1], "2024/05/01 10:00:03 nao consegui gravar maquinas.json: disk full");
}

TEST(SinkProcess, ReadsTheFrameCountItReportsOnExit) {
  EXPECT_EQ(framesFromSinkOutput("ws_sink: listening on 127.0.0.1:1\nws_sink: frames=12345 bytes=99\n"), 12345u);
  EXPECT_FALSE(framesFromSinkOutput("ws_sink: listening on 127.0.0.1:1\n"));
}

// A notebook counts a file as received only when every byte arrived as sent and nothing more.
TEST(PushedFileCheck, CompleteOnlyWithEveryByteAsSent) {
  const std::string file = "0123456789";
  const auto begin = [](const std::string& name, std::int64_t size) {
    return proto::encode(proto::toFileBegin({name, size}));
  };
  const auto end = [](const std::string& name) { return proto::encode(proto::toFileEnd(name)); };
  const auto chunk = [](std::string_view bytes) { return "\x03" + std::string(bytes); };
  struct Step {
    bool text;
    std::string payload;
  };
  struct Case {
    const char* what;
    std::string expected;
    std::vector<Step> steps;
    bool complete, failed;
  } cases[] = {
      {"in two chunks", file,
       {{true, begin("a.bin", 10)}, {false, chunk("01234")}, {false, chunk("56789")}, {true, end("a.bin")}},
       true, false},
      {"a byte changed", file,
       {{true, begin("a.bin", 10)}, {false, chunk("01234")}, {false, chunk("5678X")}, {true, end("a.bin")}},
       false, true},
      {"ended short", file, {{true, begin("a.bin", 10)}, {false, chunk("01234")}, {true, end("a.bin")}}, false, true},
      {"bytes past the end", file, {{true, begin("a.bin", 10)}, {false, chunk("0123456789")}, {false, chunk("!")}},
       false, true},
      {"wrong size announced", file, {{true, begin("a.bin", 11)}}, false, true},
      {"never ended", file, {{true, begin("a.bin", 10)}, {false, chunk("0123456789")}}, false, false},
      {"another transfer first", file,
       {{true, begin("share/x", 3)}, {false, chunk("abc")}, {true, end("share/x")}, {true, begin("a.bin", 10)},
        {false, chunk("0123456789")}, {true, end("a.bin")}},
       true, false},
      {"an empty file", "", {{true, begin("a.bin", 0)}, {true, end("a.bin")}}, true, false},
      {"a window frame between chunks", file,
       {{true, begin("a.bin", 10)}, {false, chunk("01234")}, {false, "\x05jpeg"}, {false, chunk("56789")},
        {true, end("a.bin")}},
       true, false},
  };
  for (const Case& c : cases) {
    PushedFileCheck check("a.bin", c.expected);
    for (const Step& step : c.steps) step.text ? check.onText(step.payload) : check.onBinary(step.payload);
    EXPECT_EQ(check.complete(), c.complete) << c.what;
    EXPECT_EQ(check.failed(), c.failed) << c.what;
  }
}

}  // namespace
}  // namespace tavelo::bench
