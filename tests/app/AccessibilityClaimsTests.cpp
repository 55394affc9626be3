// A person signed in to the shipped demo service reads a book's accessibility claims
// in its information panel: the claims page of the service, sized to its content, the
// offline screen and Retry, another book chosen while the page loads, and a
// side-loaded book, which has none.
#include "support/DataHome.h"
#include "support/TemporaryDirectory.h"
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Library/AppKitSidebarViewController.h"
#include "core/mac/controllers/Library/ViewPanel/AccessibilityClaimsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/NoAccessibilityClaimsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/system/FakeDefaultApplicationRegistry.h"
#include "platform/webkit/FakeWebBackend.h"
#include "platform/webkit/ForwardingWebView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

struct Robin {
  Robin()
  {
    fs::copy(LEXISHELF_RESOURCES_DIR "/demo-service", harness.framework().demoDirectory(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    NetworkMonitor::shared().setSimulatedOffline(false);
    DemoSignInPage::queueAccount("robin");
    harness.launch();
    // No desktop entry: the default-reader question is not asked.
    FakeDefaultApplicationRegistry::shared().registered.reset();
    advance(5.0);
  }
  ~Robin()
  {
    NetworkMonitor::shared().setSimulatedOffline(false);
    harness.quit();
  }

  static std::shared_ptr<LibraryCoordinator> library() { return WindowController::shared()->libraryCoordinator; }
  static std::shared_ptr<ViewPanelViewController> panel()
  {
    return library()->containerCoordinator->viewPanelViewController;
  }
  // The book's information panel, on its accessibility tab.
  static std::shared_ptr<ViewPanelViewController> showClaims(const std::shared_ptr<BookViewModel>& book)
  {
    const auto top = library()->containerCoordinator->topViewController;
    library()->toggleBookDetails(book, top->appKitSidebarVC().homeButton(), true);
    advance(0.5);
    return panel();
  }

  DependencyScope clients{liveClients()};
  TemporaryDirectory home{"accessibility-claims"};
  DataHome dataHome{home.path() / "data"};
  ApplicationHarness harness{[] { prepareApplication(); }};
};

bool offlineScreenShows(const AccessibilityClaimsViewController& claims)
{
  return !claims.unavailableHeaderTextField()->isHidden() && !claims.retryButton()->isHidden() &&
         claims.contentView()->isHidden();
}

} // namespace

TEST(AccessibilityClaims, TheBooksClaimsPageLoadsAndTheTabTakesItsHeight)
{
  Robin robin;
  const auto book = Robin::library()->findBookViewModel("9780000000019");
  ASSERT_TRUE(book);
  const auto panel = Robin::showClaims(book);
  ASSERT_TRUE(panel);
  const auto claims = panel->accessibilityClaimsViewController();
  EXPECT_EQ(panel->currentPresentedViewController(), claims);
  EXPECT_EQ(panel->selectedTab(), 1);
  auto& web = FakeWebBackend::of(*claims->webView());
  ASSERT_EQ(web.loads().size(), 1u);
  const auto address = web.loads().back().url.absoluteString();
  const std::string page = "accessibility-claims.html?zpid=9780000000019&locale=en-US&theme=ocean";
  EXPECT_TRUE(address.starts_with("file://")) << address;
  EXPECT_TRUE(address.ends_with(page)) << address << ": the demo service's page, then the book, locale and theme";

  EXPECT_EQ(claims->contentHeight(), 380);
  web.simulateFinish();
  advance(0.1);
  EXPECT_TRUE(claims->progressView()->isHidden());
  web.simulateScriptMessage("heightHandler", 1200, true, "null");
  EXPECT_EQ(claims->contentHeight(), 1280);
  EXPECT_EQ(panel->docViewHeightConstraint()->constant(), 1280 + ViewPanelViewController::headerHeightWithTabs);

  // The network goes: the offline screen; Retry while still offline keeps it.
  NetworkMonitor::shared().setSimulatedOffline(true);
  advance(1.0);
  EXPECT_TRUE(offlineScreenShows(*claims));
  TestEvents::click(*claims->retryButton(), {5, 5}, 1);
  advance(0.2);
  EXPECT_TRUE(offlineScreenShows(*claims));
  EXPECT_EQ(web.loads().size(), 1u);
  // Back online, Retry loads the page at once.
  NetworkMonitor::shared().setSimulatedOffline(false);
  TestEvents::click(*claims->retryButton(), {5, 5}, 1);
  advance(0.2);
  EXPECT_FALSE(offlineScreenShows(*claims));
  EXPECT_EQ(web.loads().size(), 2u);

  // Another book while the page loads: its page, not the offline screen.
  const auto other = Robin::library()->findBookViewModel("9780000000026");
  ASSERT_TRUE(other);
  Robin::showClaims(other);
  advance(0.5);
  EXPECT_FALSE(offlineScreenShows(*claims)) << "a superseded load is no failure";
  EXPECT_TRUE(web.loads().back().url.absoluteString().ends_with(
      "accessibility-claims.html?zpid=9780000000026&locale=en-US&theme=ocean"));
  EXPECT_EQ(claims->contentHeight(), 380);
}

TEST(AccessibilityClaims, ASideLoadedBookHasNoClaims)
{
  Robin robin;
  const fs::path file = robin.home.path() / "Garden-Notes.epub";
  fs::copy_file(fs::path(LEXISHELF_RESOURCES_DIR) / "demo-service" / "sideload-samples" / "Garden-Notes.epub", file);
  // The first side-loaded book opens under its one-time note.
  ModalScripts::push([](NSWindow& note) { TestEvents::pressKey(note, NSKeyCode::escape); });
  WindowController::shared()->openFiles({URL::fileURL(file.string())});
  for (int i = 0; i < 20; ++i)
    advance(0.5);
  std::shared_ptr<BookViewModel> sideLoaded;
  for (const auto& book : Robin::library()->unfilteredBooklist.value().value_or(LibraryCoordinator::BookList()))
    if (book->isSideLoaded())
      sideLoaded = book;
  ASSERT_TRUE(sideLoaded);
  const auto panel = Robin::showClaims(sideLoaded);
  ASSERT_TRUE(panel);
  const auto none = panel->noAccessibilityClaimsViewController();
  EXPECT_EQ(panel->currentPresentedViewController(), none);
  EXPECT_EQ(none->headerTextField()->stringValue(), "No Accessibility Info Available");
  EXPECT_FALSE(none->view()->isHiddenOrHasHiddenAncestor());
  EXPECT_GT(none->view()->frame().height(), 100) << "the tab has room for its text";
}
