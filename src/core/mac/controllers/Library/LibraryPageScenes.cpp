#include "core/mac/controllers/Library/LibraryPageScenes.h"

#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Search/SearchPanelViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Library/Downloads/DownloadFailedViewController.h"
#include "core/mac/controllers/Library/Downloads/DownloadsDetailsViewController.h"
#include "core/mac/controllers/Library/Downloads/DownloadsViewController.h"
#include "core/mac/controllers/Library/LibraryWebViewController.h"
#include "core/mac/controllers/Library/ViewPanel/PanelHolderViewController.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"

namespace {

template <class Controller>
void registerScene(const char* storyboard, const char* identifier)
{
  NSStoryboard::registerScene(storyboard, identifier, [] { return make<Controller>(NSCoder{}); });
}

} // namespace

void registerLibraryPageScenes()
{
  registerScene<TopViewController>("Home", "TopViewController");
  registerScene<BookListViewController>("Home", "BookListViewController");
  registerScene<ViewPanelViewController>("ViewPanel", "ViewPanelViewController");
  registerScene<PanelHolderViewController>("ViewPanel", "PanelHolderViewController");
  registerScene<SearchPanelViewController>("LibrarySearch", "SearchPanelViewController");
  registerScene<LibraryWebViewController>("Library", "LibraryWebViewController");
  registerScene<DownloadsViewController>("Library", "DownloadsViewController");
  registerScene<DownloadsDetailsViewController>("Library", "DownloadsDetailsViewController");
  registerScene<DownloadFailedViewController>("Library", "DownloadFailedViewController");
}
