#include "bench/run_options.h"

#include <cstdio>
#include <string>

#include "base/files.h"
#include "base/flags.h"
#include "bench/bounded_flag.h"
#include "bench/target_programs.h"

namespace tavelo::bench {

namespace {

template <class T>
T bounded(const FlagSet& flags, const char* name, const std::string& text, T low, T high) {
  return boundedFlag(flags, "loadgen", name, text, low, high);
}

}  // namespace

RunOptions parseRunOptions(int argc, char** argv) {
  RunOptions o;
  std::string notebooks = "40", live = "0", fps = "1", liveFps = "5", frameKb = "30", liveKb = "150", tabs = "0",
              seconds = "20", warmup = "5", senders = "4";

  FlagSet flags("loadgen");
  const TargetPrograms programs(flags);
  flags.addString("notebooks", &notebooks, "simulated notebooks");
  flags.addString("live", &live, "how many of them stream live frames instead of thumbnails");
  flags.addString("fps", &fps, "thumbnails per second per notebook");
  flags.addString("live-fps", &liveFps, "live frames per second per live notebook");
  flags.addString("frame-kb", &frameKb, "thumbnail size in KiB (a real JPEG of about this size)");
  flags.addString("live-kb", &liveKb, "live frame size in KiB");
  flags.addString("tabs", &tabs, "panel tabs polling /api/agents and every online card's /api/frame each second");
  flags.addString("seconds", &seconds, "length of the measured window");
  flags.addString("warmup", &warmup, "seconds of streaming before the window opens");
  flags.addString("senders", &senders, "threads pacing the notebooks' messages");
  flags.addBool("storm", &o.storm, "after the window, every notebook drops and reconnects at once");
  flags.addBool("baseline", &o.baseline, "measure the same traffic into the TLS sink first");
  flags.addBool("nat", &o.oneAddress, "every notebook dials from 127.0.0.1, as a lab behind one NAT address");
  flags.addBool("keep", &o.keep, "keep the scratch directory with the console's data and output");
  flags.parseOrExit(argc, argv);

  o.notebooks = bounded(flags, "notebooks", notebooks, 1, 5000);
  o.live = bounded(flags, "live", live, 0, o.notebooks);
  o.fps = bounded(flags, "fps", fps, 0.01, 30.0);
  o.liveFps = bounded(flags, "live-fps", liveFps, 0.01, 30.0);
  o.frameKb = bounded(flags, "frame-kb", frameKb, 1, 4096);
  o.liveKb = bounded(flags, "live-kb", liveKb, 1, 4096);
  o.tabs = bounded(flags, "tabs", tabs, 0, 50);
  o.seconds = bounded(flags, "seconds", seconds, 1, 600);
  o.warmup = bounded(flags, "warmup", warmup, 0, 120);
  o.senders = bounded(flags, "senders", senders, 1, 64);
  o.console = programs.console();
  o.sink = programs.sink();
  return o;
}

}  // namespace tavelo::bench
