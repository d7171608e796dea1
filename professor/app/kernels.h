#pragma once
// The console's feature-agnostic parts, made before any capability plugs in: the notebook side
// (registry, hub, known machines), the panel side (router, commands, cards, usage counters) and
// the notebooks' configuration file.
#include <filesystem>
#include <memory>
#include <vector>

#include "professor/app/console_os.h"
#include "professor/app/notebook_package.h"
#include "professor/app/options.h"
#include "professor/app/start_hooks.h"
#include "professor/link/hub.h"
#include "professor/link/known_machines.h"
#include "professor/link/poster.h"
#include "professor/link/registry.h"
#include "professor/panel/card_fields.h"
#include "professor/panel/cmd_api.h"
#include "professor/panel/router.h"
#include "professor/panel/usage.h"

namespace tavelo::professor {

struct Kernels {
  // Registers the panel's own routes ("/" and "/api/cmd"); the hub's token is set later. Without
  // `later`, delayed work is posted at once (the unit tests' consoles).
  Kernels(Options options, std::filesystem::path dataDir, ConsoleOs& os, Poster post, DelayedPoster later = {});

  Options options;
  const std::filesystem::path dataDir;
  ConsoleOs& os;
  Poster post;
  DelayedPoster later;
  Registry registry;
  KnownMachines machines;
  AgentHub hub;
  Panel panel;
  UsageStore usage;
  CmdApi commands;
  CardFields cards;
  NotebookPackage package;
  StartHooks start;
  std::vector<std::shared_ptr<void>> owned;  // what capabilities keep for the console's life
};

}  // namespace tavelo::professor
