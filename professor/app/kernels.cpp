#include "professor/app/kernels.h"

#include "professor/app/data_names.h"
#include "professor/panel/page.h"

namespace tavelo::professor {

Kernels::Kernels(Options options_, std::filesystem::path dataDir_, ConsoleOs& os, Poster post_)
    : options(std::move(options_)),
      dataDir(std::move(dataDir_)),
      os(os),
      post(std::move(post_)),
      machines(dataDir / data_names::kKnownMachines, registry, post),
      hub("", registry, machines, post),
      panel(options.panelAddress),
      usage(dataDir / data_names::kUsage),
      commands(registry, usage),
      package(dataDir, os) {
  panel.route("/", 0, panelPage);
  panel.route("/api/cmd", kCmdBodyLimit, [this](const net::HttpRequest& r) { return commands.apiCmd(r); });
}

}  // namespace tavelo::professor
