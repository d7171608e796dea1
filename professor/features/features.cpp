// THE list of the console's capabilities. Adding one is one line here plus its own folder. The
// order is the order of their lines in the notebooks' configuration file and of their scripts in
// the page (see sources.cmake).
#include "professor/features/features.h"

#include "professor/features/activities/activities.h"
#include "professor/features/audio/audio.h"
#include "professor/features/block/block.h"
#include "professor/features/exam/exam.h"
#include "professor/features/exec/exec.h"
#include "professor/features/feature.h"
#include "professor/features/files/files.h"
#include "professor/features/help/help.h"
#include "professor/features/help_page/help_page.h"
#include "professor/features/inventory/inventory.h"
#include "professor/features/maintenance/maintenance.h"
#include "professor/features/network/network.h"
#include "professor/features/notebooks/notebooks.h"
#include "professor/features/notices/notices.h"
#include "professor/features/open/open.h"
#include "professor/features/power/power.h"
#include "professor/features/projection/projection.h"
#include "professor/features/protections/protections.h"
#include "professor/features/release_password/release_password.h"
#include "professor/features/schedules/schedules.h"
#include "professor/features/remote_input/remote_input.h"
#include "professor/features/screens/screens.h"
#include "professor/features/share/share.h"
#include "professor/features/shared_folder/shared_folder.h"
#include "professor/features/sites/sites.h"
#include "professor/features/support/support.h"
#include "professor/features/wallpaper/wallpaper.h"
#include "professor/features/windows/windows.h"

namespace tavelo::professor {

void registerFeatures(Kernels& kernels) {
  FeatureContext context(kernels);
  const DisplayNames& names = registerNotebooks(context);
  registerScreens(context, names);
  registerRemoteInput(context);  // its script plugs into the live view's, which must come first
  registerBlock(context);
  registerNotices(context);
  ViewerStage& stage = registerShare(context);  // its tool sits among the screen tools
  registerHelp(context);
  registerWindows(context);
  registerOpen(context);
  registerAudio(context);
  registerPower(context);
  registerExec(context, names);
  Deliveries& uploads = registerFiles(context, names);
  registerSharedFolder(context, uploads);
  registerMaintenance(context);  // its scripts use the files' and the remote commands' helpers
  registerReleasePassword(context);
  registerProtections(context);
  registerWallpaper(context);
  const RegionStore& region = registerNetwork(context);
  const SiteBlocking sites = registerSites(context);
  const ClassActivities activities = registerActivities(context, names);
  registerExam(context, sites, names);
  registerInventory(context, activities);
  registerSchedules(context);
  registerProjection(context, stage, names);  // its dialog uses the activities' helpers
  registerHelpPage(context);  // its entry comes first in the tab row's help menu
  registerSupport(context, region);
}

}  // namespace tavelo::professor
