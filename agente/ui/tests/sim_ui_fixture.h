#pragma once
// Test support for the agent's windows: a fixed text measurer, a look-up of drawn text, and the
// stand-in's window system under real threads with its timers sped up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string_view>
#include <thread>

#include "agente/platform/sim/sim_ui.h"
#include "agente/ui/canvas.h"

namespace tavelo::agente {

using namespace std::chrono_literals;

inline ui::FixedMeasurer measurer;

inline const ui::DrawOp* textOp(const ui::DisplayList& list, std::string_view text) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& op) { return op.text == text; });
  return it == list.end() ? nullptr : &*it;
}

class SimUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("tavelo-ui-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    ui = sim::makeUi(std::make_shared<sim::StateDir>(dir), 50.0);  // timers run 50 times faster
  }
  void TearDown() override {
    ui.reset();
    std::filesystem::remove_all(dir);
  }
  template <class Pred>
  bool eventually(Pred pred, std::chrono::milliseconds limit = 3s) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (pred()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return pred();
  }
  std::filesystem::path dir;
  std::unique_ptr<sim::SimUi> ui;
};

}  // namespace tavelo::agente
