#include "core/mac/controllers/Library/LibraryPageScenes.h"

#include "core/mac/app/RegisterControllerScene.h"
#include "core/mac/controllers/Home Redesign/Home/HomeScenes.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingViewController.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchScenes.h"
#include "core/mac/controllers/Home Redesign/Shelfs/AppkitLibraryViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BlockViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/NullLibraryViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindViewController.h"
#include "core/mac/controllers/Library/Downloads/DownloadFailedViewController.h"
#include "core/mac/controllers/Library/Downloads/DownloadsDetailsViewController.h"
#include "core/mac/controllers/Library/Downloads/DownloadsViewController.h"
#include "core/mac/controllers/Library/LibraryWebViewController.h"
#include "core/mac/controllers/Library/ViewPanel/AccessibilityClaimsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/BookDetailsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/NoAccessibilityClaimsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/PanelHolderViewController.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/controllers/Preferences/PreferencesTabViewController.h"


void registerLibraryPageScenes()
{
  registerControllerScene<TopViewController>("Home", "TopViewController");
  registerControllerScene<BookListViewController>("Home", "BookListViewController");
  registerControllerScene<AppkitLibraryViewController>("Home", "AppkitLibraryViewController");
  registerControllerScene<OnBoardingViewController>("Home", "OnBoardingViewController");
  registerControllerScene<ResourceKindViewController>("Home", "ResourceKindViewController");
  registerControllerScene<BlockViewController>("Home", "BlockViewController");
  registerHomeScenes();
  registerControllerScene<NullLibraryViewController>("Library", "NullLibraryViewController");
  registerControllerScene<ViewPanelViewController>("ViewPanel", "ViewPanelViewController");
  registerControllerScene<PanelHolderViewController>("ViewPanel", "PanelHolderViewController");
  registerControllerScene<BookDetailsViewController>("ViewPanel", "BookDetailsViewController");
  registerControllerScene<AccessibilityClaimsViewController>("ViewPanel", "AccessibilityClaimsViewController");
  registerControllerScene<NoAccessibilityClaimsViewController>("ViewPanel", "NoAccessibilityClaimsViewController");
  registerControllerScene<PreferencesTabViewController>("Preferences", "PreferencesTabViewController");
  registerLibrarySearchScenes();
  registerControllerScene<LibraryWebViewController>("Library", "LibraryWebViewController");
  registerControllerScene<DownloadsViewController>("Library", "DownloadsViewController");
  registerControllerScene<DownloadsDetailsViewController>("Library", "DownloadsDetailsViewController");
  registerControllerScene<DownloadFailedViewController>("Library", "DownloadFailedViewController");
}
