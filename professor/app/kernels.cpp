#include "professor/app/kernels.h"

#include "professor/app/data_names.h"
#include "professor/panel/page.h"

namespace tavelo::professor {

Kernels::Kernels(Options options_, std::filesystem::path dataDir_, ConsoleOs& os, Poster post_, DelayedPoster later_)
    : options(std::move(options_)),
      dataDir(std::move(dataDir_)),
      os(os),
      post(std::move(post_)),
      later(later_ ? std::move(later_) : DelayedPoster([this](std::chrono::milliseconds, std::function<void()> fn) { post(std::move(fn)); })),
      machines(dataDir / data_names::kKnownMachines, registry, post),
      hub("", registry, machines, post),
      panel(options.panelAddress),
      usage(dataDir / data_names::kUsage, post),
      commands(registry, usage, post),
      cards(registry),
      package(dataDir, os) {
  // The console's identity (pairing token, TLS key) and the notebooks' configuration, which
  // carries the token.
  start.secretFiles = {data_names::kToken, data_names::kKey, data_names::kNotebookConfig};
  panel.route("/", 0, panelPage);
  panel.route("/i18n.js", 0, translationScript);
  panel.route("/api/cmd", kCmdBodyLimit, [this](const net::HttpRequest& r) { return commands.apiCmd(r); });
  // A second console started to open the panel asks this one for a one-time address.
  panel.route("/api/abrir", 0, [this](const net::HttpRequest& r) {
    return r.method == "POST" ? net::HttpResponse::text(200, panel.openUrl()) : net::HttpResponse::text(405, "POST");
  });
}

}  // namespace tavelo::professor
