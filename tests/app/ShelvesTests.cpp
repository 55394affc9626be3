// A person signs in to the shipped demo service and finds the account's books on the
// library's shelves.
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/AppkitLibraryViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookCardViewItem.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/demo/DemoSignInPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

} // namespace

TEST(Shelves, RobinSignsInAndMyLibraryShowsTheAccountsSevenBooksAsCards)
{
  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] { prepareApplication(); }};
  std::filesystem::copy(LEXISHELF_RESOURCES_DIR "/demo-service", harness.framework().demoDirectory(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  DemoSignInPage::queueAccount("robin");
  harness.launch();
  advance(5.0);

  const auto library = WindowController::shared()->libraryCoordinator;
  ASSERT_TRUE(library) << "signed in, the library shows";
  ASSERT_TRUE(library->containerCoordinator && library->containerCoordinator->topViewController);
  const auto top = library->containerCoordinator->topViewController;
  const auto page = top->libraryVC;
  ASSERT_TRUE(page);
  EXPECT_EQ(top->currentSubViewController, page);
  EXPECT_EQ(page->descriptionLabel()->stringValue(), "7 Titles");
  ASSERT_TRUE(page->appkitLibraryVC());
  EXPECT_EQ(page->currentSubViewController(), page->appkitLibraryVC()) << "the cards, not an empty screen";
  const auto grid = page->appkitLibraryVC()->cardsCollectionView();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->numberOfSections(), 1);
  EXPECT_EQ(grid->numberOfItems(0), 7);
  std::set<std::string> titles;
  for (const auto& item : grid->visibleItems())
    if (const auto card = std::dynamic_pointer_cast<BookCardViewItem>(item))
      titles.insert(card->titleLabel()->stringValue());
  EXPECT_TRUE(titles.contains("A Field Guide to Tidepools")) << titles.size() << " cards seen";
  harness.quit();
}
