#include "professor/features/help_page/help_page.h"

#include "professor/panel/page.h"

namespace tavelo::professor {

void registerHelpPage(FeatureContext& context) { context.panel.route("/ajuda", 0, assembledPage("help_page/ajuda.html")); }

}  // namespace tavelo::professor
