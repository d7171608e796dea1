#include "professor/features/shared_folder/shared_folder.h"

namespace tavelo::professor {

void registerSharedFolder(FeatureContext& context, std::function<void()> emptyConsoleCopy) {
  context.commands.onCommand("shareclear", "", [empty = std::move(emptyConsoleCopy)](CmdCall& call) {
    if (empty) empty();
    call.ids.clear();
    call.id = "all";
    return std::optional<net::HttpResponse>{};
  });
}

}  // namespace tavelo::professor
