#include "core/mac/controllers/Library/AppKitSidebarViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

void AppKitSidebarViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 220, 720});
  root->setBackgroundColor(paletteTOCBackground());
  setView(root);
}

void AppKitSidebarViewController::buildSidebar(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                               const std::string& appBrand,
                                               const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                                               bool showAccount)
{
  assertMainThread("AppKitSidebarViewController.buildSidebar");
  libraryCoordinator_ = libraryCoordinator;
  appBrand_ = appBrand;
  libraryViewModel_ = libraryViewModel;
  showAccount_ = showAccount;
  ++builds_;
}
