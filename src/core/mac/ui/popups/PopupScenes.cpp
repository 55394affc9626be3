#include "core/mac/ui/popups/PopupScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Auth/SWUpgradeDebugViewController.h"
#include "core/mac/ui/popups/BannerViewController.h"
#include "core/mac/ui/popups/CornerMessageViewController.h"
#include "core/mac/ui/popups/InfoViewController.h"
#include "core/mac/ui/popups/KeyboardHelpViewController.h"
#include "core/mac/ui/popups/NoArrowTooltipViewController.h"
#include "core/mac/ui/popups/PopupHeaderViewController.h"
#include "core/mac/ui/popups/PopupToastViewController.h"
#include "core/mac/ui/popups/TitlebarViewController.h"

namespace {

template <class Controller>
void registerIn(const char* storyboard, const char* identifier)
{
  NSStoryboard::registerScene(storyboard, identifier, [] { return make<Controller>(NSCoder{}); });
}

} // namespace

void registerPopupScenes()
{
  registerControllerScene<TitlebarViewController>("Common", "TitlebarViewController");
  registerControllerScene<NoArrowTooltipViewController>("Common", "NoArrowTooltipViewController");
  registerControllerScene<PopupHeaderViewController>("Common", "PopupHeaderViewController");
  registerControllerScene<CornerMessageViewController>("Common", "CornerMessageViewController");
  registerControllerScene<InfoViewController>("Navbar", "InfoViewController");
  registerControllerScene<KeyboardHelpViewController>("FigureViewer", "KeyboardHelpViewController");
  registerControllerScene<BannerViewController>("Home", "BannerViewController");
  registerControllerScene<PopupToastViewController>("Library", "PopupToastViewController");
  registerControllerScene<SWUpgradeDebugViewController>("Auth", "SWUpgradeDebugViewController");
}
