// The home page's recent activity row over the shipped demo service, hosted as the
// home page hosts it: Robin's first books as cards that download and then open in a
// reader, and nothing for an account without books.
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardViewController.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/demo/DemoSignInPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace home_sections_tests {

namespace {

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

struct SignedIn {
  explicit SignedIn(const char* account)
  {
    std::filesystem::copy(LEXISHELF_RESOURCES_DIR "/demo-service", harness.framework().demoDirectory(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    DemoSignInPage::queueAccount(account);
    harness.launch();
    advance(5.0);
    if (const auto manager = WindowController::shared())
      library = manager->libraryCoordinator;
  }
  std::shared_ptr<RecentActivityViewController> row()
  {
    auto row = instantiateControllerOrFail<RecentActivityViewController>(*make<NSStoryboard>("Home"));
    row->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{0, 0, 1000, 300});
    window->contentView()->addSubview(row->view());
    row->configure(library->libraryViewModel.lock(), library, library->bookOptionsMenuCoordinator);
    return row;
  }

  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] { prepareApplication(); }};
  std::shared_ptr<LibraryCoordinator> library;
  std::shared_ptr<NSWindow> window;
};

// The press without the double-click wait; the download starts on the next turn.
void press(BasicButton& button)
{
  button.takeAction();
  advance(0);
}

TEST(HomeSections, RobinsFirstBookDownloadsFromItsCardAndThenOpensInAReader)
{
  SignedIn robin("robin");
  ASSERT_TRUE(robin.library);
  const auto row = robin.row();
  EXPECT_FALSE(row->firstCardView()->isHidden());
  EXPECT_FALSE(row->secondCardView()->isHidden());
  EXPECT_FALSE(row->viewAllButton()->isHidden()) << "seven books: the link too";

  auto& card = row->firstCardVC();
  const auto book = row->firstBookViewModel();
  ASSERT_TRUE(book);
  ASSERT_FALSE(book->isBookOnDevice());
  EXPECT_EQ(card.continueReadingButton()->title(), "Download Book");
  press(*card.continueReadingButton());
  EXPECT_FALSE(card.downloadedImageView()->isHidden()) << "the ring";
  EXPECT_EQ(card.continueReadingButton()->title(), "Cancel Download");
  for (int step = 0; step < 100 && !book->isBookOnDevice(); ++step)
    advance(0.5);
  ASSERT_TRUE(book->isBookOnDevice());
  EXPECT_EQ(card.continueReadingButton()->title(), "Continue Reading");

  press(*card.continueReadingButton());
  advance(3.0);
  EXPECT_TRUE(WindowController::shared()->bookViewControllerForBookID(book->bookid())) << "a reader opened";
  robin.harness.quit();
}

TEST(HomeSections, AnAccountWithoutBooksShowsNoCardsAndNoLink)
{
  SignedIn sam("sam");
  ASSERT_TRUE(sam.library);
  const auto row = sam.row();
  EXPECT_TRUE(row->firstCardView()->isHidden());
  EXPECT_TRUE(row->secondCardView()->isHidden());
  EXPECT_TRUE(row->viewAllButton()->isHidden());
  sam.harness.quit();
}

} // namespace

}  // namespace home_sections_tests
