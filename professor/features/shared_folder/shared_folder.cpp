#include "professor/features/shared_folder/shared_folder.h"

#include "professor/features/shared_folder/shared_hub.h"

namespace tavelo::professor {

namespace {

constexpr const char* kFolderName = "pasta compartilhada";
constexpr const char* kContributedStore = "pasta-alunos.json";

}  // namespace

SharedHub& registerSharedFolder(FeatureContext& context, Deliveries& uploads) {
  auto& hub = context.own<SharedHub>(context.os.desktopFolder() / kFolderName, context.dataDir / kContributedStore,
                                     context.registry, context.post);
  context.startup.prepare.push_back([&hub] { hub.start(); });
  context.hub.onConnect([&hub](const AgentPtr& agent) { hub.onConnected(agent); });
  context.hub.onText(
      "sharewant",
      [&hub, &registry = context.registry, post = context.post](Agent& agent, AgentState&, const proto::Msg& m,
                                                                  const LinkInfo&) {
        // Runs under the record's lock: the answer goes out from a worker.
        post([&hub, record = registry.find(agent.id()), text = m.Text] {
          if (record) hub.onWanted(record, text);
        });
      },
      kShareWantCap);
  uploads.setSharedUploads({.folder = hub.folder(),
                            .place = [&hub](const std::filesystem::path& part, const SharedUpload& upload,
                                            std::error_code& ec) { return hub.place(part, upload, ec); },
                            .received = [&hub](const std::filesystem::path& file, const SharedUpload& upload) {
                              return hub.received(file, upload);
                            }});
  context.commands.onCommand("shareclear", "", [&hub](CmdCall& call) {
    hub.clear();
    call.ids.clear();
    call.id = "all";
    return std::optional<net::HttpResponse>{};
  });
  context.panel.route("/api/shared/open", 0, [&hub, &os = context.os](const net::HttpRequest&) {
    os.openFolder(hub.folder());
    return net::HttpResponse::text(200, "ok");
  });
  return hub;
}

}  // namespace tavelo::professor
