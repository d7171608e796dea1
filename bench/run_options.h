#pragma once
// What one load run does: how many notebooks send what, how many panel tabs watch, for how long,
// and whether a reconnect storm and the TLS baseline are part of it.
#include <filesystem>

namespace tavelo::bench {

struct RunOptions {
  int notebooks = 40;
  int live = 0;         // notebooks streaming live frames instead of thumbnails
  double fps = 1;       // thumbnails per second per notebook
  double liveFps = 5;
  int frameKb = 30;     // thumbnail size
  int liveKb = 150;
  int tabs = 0;         // panel tabs polling
  int seconds = 20;     // the measured window
  int warmup = 5;       // streaming before the window opens
  int senders = 4;      // threads pacing the frames
  bool storm = false;   // after the window: every notebook drops and reconnects at once
  bool baseline = true;  // the same traffic into the TLS sink first
  bool keep = false;     // keep the scratch directory (console data and output)
  bool oneAddress = false;  // every notebook from 127.0.0.1, a lab behind one NAT address
  std::filesystem::path console;
  std::filesystem::path sink;
};

// Parses the command line; prints the usage and exits (status 2) on a bad option.
RunOptions parseRunOptions(int argc, char** argv);

}  // namespace tavelo::bench
