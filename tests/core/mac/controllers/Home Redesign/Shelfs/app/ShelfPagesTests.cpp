#include "WindowAndTabManager/LibraryWithBooks.h"

#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/AppkitLibraryViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookCardViewItem.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/NullLibraryViewController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace shelf_pages_tests {

namespace {

std::string capturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

// The application over the shipped demo service, signed in as the account.
struct ShippedLibrary {
  explicit ShippedLibrary(const std::string& account)
  {
    std::filesystem::copy(LEXISHELF_RESOURCES_DIR "/demo-service", run.harness.framework().demoDirectory(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    run.launch();
    (void)spawn([](std::string token) { return LexivaneUserService().signIn(token, nullptr); },
                run.harness.framework().tokens().issueSignInToken(account));
    ApplicationRun::advance(1.0);
    ApplicationRun::manager()->handleApplicationClose(false);
    library::relaunch(run);
    ApplicationRun::advance(5);
  }
  ~ShippedLibrary() { run.harness.quit(); }

  static std::shared_ptr<TopViewController> top()
  {
    const auto library = ApplicationRun::manager()->libraryCoordinator;
    return library && library->containerCoordinator ? library->containerCoordinator->topViewController : nullptr;
  }
  static void show(Tab tab)
  {
    ApplicationRun::manager()->libraryCoordinator->libraryViewModel.lock()->selectedTab = tab;
    ApplicationRun::advance(0.5);
  }

  library::Run run;
};

} // namespace

TEST(ShelfPages, SamsShelvesShowTheirEmptyScreens)
{
  ShippedLibrary shipped("sam");
  for (const auto tab : {Tab::myLibrary, Tab::favorites}) {
    ShippedLibrary::show(tab);
    const auto page = tab == Tab::myLibrary ? ShippedLibrary::top()->libraryVC : ShippedLibrary::top()->favoritesVC;
    EXPECT_EQ(ShippedLibrary::top()->currentSubViewController, page);
    EXPECT_TRUE(page->descriptionLabel()->isHidden()) << "no count";
    EXPECT_TRUE(page->onboardingView()->isHidden()) << "no banner";
    const auto screen = page->nullLibraryViewController();
    ASSERT_TRUE(screen);
    EXPECT_EQ(page->currentSubViewController(), screen);
    EXPECT_EQ(screen->topString(), tab == Tab::myLibrary ? "Learn More" : "View FAQs");
  }
  ApplicationRun::advance(2.0); // the screen has faded in
  const auto picture = FrameCapture::onScreen(*ApplicationRun::mainWindow());
  EXPECT_TRUE(picture.savePNG(capturePath("empty-favorites.png").c_str()));
}

}  // namespace shelf_pages_tests
