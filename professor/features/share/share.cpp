#include "professor/features/share/share.h"

#include "base/log.h"
#include "professor/features/share/share_api.h"
#include "proto/share.h"

namespace tavelo::professor {

ViewerStage& registerShare(FeatureContext& context) {
  auto& stage = context.own<ViewerStage>();
  stage.onTakenFrom(Showing::teacherWindow,
                    [] { logging::logf("compartilhamento de janela encerrado: outra tela passou a ser exibida"); });
  context.commands.onCommand(std::string(proto::kShareOnCommand), "", [&stage](CmdCall&) {
    stage.take(Showing::teacherWindow);
    return std::optional<net::HttpResponse>{};
  });
  // A late "shareoff" of an ended window share must not close the viewers another showing opened.
  context.commands.onCommand(std::string(proto::kShareOffCommand), "", [&stage](CmdCall&) -> std::optional<net::HttpResponse> {
    if (stage.heldByOther(Showing::teacherWindow)) return net::HttpResponse::text(200, "0");
    stage.leave(Showing::teacherWindow);
    return std::nullopt;
  });
  const Registry& registry = context.registry;
  context.panel.route("/api/share", kShareBodyLimit,
                      [&registry, &stage](const net::HttpRequest& r) { return apiShare(r, registry, stage); });
  return stage;
}

}  // namespace tavelo::professor
