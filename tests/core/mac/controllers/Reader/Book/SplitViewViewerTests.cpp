#include "SplitViewFixture.h"

#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/RecordingReaderDelegate.h"

#include <filesystem>

namespace {

// The host over a demo book open in the framework's viewer, which sits in the centre.
class SplitViewOverABook : public SplitViewTest {
protected:
  void SetUp() override
  {
    const auto sideLoaded = framework.root() / "side-loaded";
    std::filesystem::create_directories(sideLoaded);
    std::filesystem::copy_file(LEXISHELF_RESOURCES_DIR "/demo-service/books/9780000000019.epub",
                               sideLoaded / "tidepools.epub");
    framework.config->sideLoadedFolder = sideLoaded.string();
    framework.configure();
    session = framework.createSession();
    SplitViewTest::SetUp();
    awaitTask(LexivaneUserService().signIn(framework.tokens().issueSignInToken("robin"), nullptr));
    LexivaneLibraryService library;
    library.scanForSideLoadedBooks();
    VirtualScheduler::current().runUntilIdle();
    viewer = awaitTask(ViewerBookViewController::init(library.getBook("tidepools.epub")));
    viewer->setBookReaderDelegate(delegate);
  }

  std::shared_ptr<ViewerBookViewController> viewer;
  std::shared_ptr<RecordingReaderDelegate> delegate = std::make_shared<RecordingReaderDelegate>();
};

TEST_F(SplitViewOverABook, TheViewerLaysTheBookOutAgainOneAndAHalfSecondsAfterAPanelHasSlid)
{
  auto host = openHost(1200, 800, false, viewer);
  auto split = host->splitView();
  split->presentInCenterPanel(viewer);
  viewer->viewWillAppear();
  viewer->viewDidAppear();
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(delegate->only("currentPageSizeUpdated"), std::vector<std::string>{"currentPageSizeUpdated 800x800"});
  delegate->clear();

  split->showInDetailsPanel(std::make_shared<TestPanel>(), "Search", true);
  advance(0.3);
  ASSERT_EQ(rightWidth(*split), 434) << "the slide is over";
  const int bookWidth = 1200 - 85 - 434 - 2 * 3;
  EXPECT_EQ(viewer->view()->frame().width(), bookWidth);
  advance(1.45);
  EXPECT_TRUE(delegate->only("currentPageSizeUpdated").empty()) << "the page keeps its size until the resize ends";
  advance(0.1);
  EXPECT_EQ(delegate->only("currentPageSizeUpdated"),
            std::vector<std::string>{"currentPageSizeUpdated " + std::to_string(bookWidth) + "x800"});
}

} // namespace
