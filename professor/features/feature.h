#pragma once
// What a capability gets when it plugs into the console: the kernels it registers with. Every
// registration happens at start-up, before any listener runs; nothing registers itself.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "professor/app/kernels.h"

namespace tavelo::professor {

struct FeatureContext {
  explicit FeatureContext(Kernels& k)
      : options(k.options), dataDir(k.dataDir), os(k.os), post(k.post), later(k.later), registry(k.registry), machines(k.machines),
        hub(k.hub), panel(k.panel), commands(k.commands), cards(k.cards), package(k.package), startup(k.start),
        owned_(k.owned) {}

  // Periodic work: fn runs on the workers every `period` once the console serves the notebooks
  // (a console of the unit tests, which never serves, runs none).
  void every(std::chrono::milliseconds period, std::function<void()> fn) {
    startup.periodic.push_back({period, std::move(fn)});
  }

  // Makes an object that lives as long as the console (a store, an API) and returns it.
  template <class T, class... Args>
  T& own(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    owned_.push_back(object);
    return *object;
  }

  const Options& options;
  const std::filesystem::path& dataDir;
  ConsoleOs& os;  // the teacher's computer: its folders, opening one
  const Poster& post;
  const DelayedPoster& later;  // the same after a delay
  Registry& registry;
  KnownMachines& machines;
  AgentHub& hub;             // message handlers, pushes on connect, clean-ups on leave
  Panel& panel;              // routes with their body caps and usage counters
  CmdApi& commands;          // a step and a usage counter per command
  CardFields& cards;         // the fields of each notebook's card in "/api/agents"
  NotebookPackage& package;  // lines of the notebooks' configuration file
  StartHooks& startup;       // loads, command-line actions, data folders

 private:
  std::vector<std::shared_ptr<void>>& owned_;
};

}  // namespace tavelo::professor
