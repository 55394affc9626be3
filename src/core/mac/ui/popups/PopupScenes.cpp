#include "core/mac/ui/popups/PopupScenes.h"

#include "core/mac/controllers/Auth/SWUpgradeDebugViewController.h"
#include "core/mac/ui/popups/BannerViewController.h"
#include "core/mac/ui/popups/CornerMessageViewController.h"
#include "core/mac/ui/popups/InfoViewController.h"
#include "core/mac/ui/popups/KeyboardHelpViewController.h"
#include "core/mac/ui/popups/NoArrowTooltipViewController.h"
#include "core/mac/ui/popups/PopupHeaderViewController.h"
#include "core/mac/ui/popups/PopupToastViewController.h"
#include "core/mac/ui/popups/TitlebarViewController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"

namespace {

template <class Controller>
void registerIn(const char* storyboard, const char* identifier)
{
  NSStoryboard::registerScene(storyboard, identifier, [] { return make<Controller>(NSCoder{}); });
}

} // namespace

void registerPopupScenes()
{
  registerIn<TitlebarViewController>("Common", "TitlebarViewController");
  registerIn<NoArrowTooltipViewController>("Common", "NoArrowTooltipViewController");
  registerIn<PopupHeaderViewController>("Common", "PopupHeaderViewController");
  registerIn<CornerMessageViewController>("Common", "CornerMessageViewController");
  registerIn<InfoViewController>("Navbar", "InfoViewController");
  registerIn<KeyboardHelpViewController>("FigureViewer", "KeyboardHelpViewController");
  registerIn<BannerViewController>("Home", "BannerViewController");
  registerIn<PopupToastViewController>("Library", "PopupToastViewController");
  registerIn<SWUpgradeDebugViewController>("Auth", "SWUpgradeDebugViewController");
}
