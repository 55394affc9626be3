#include "platform/lexivane/viewer/BookOpenError.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutPresentation.h"
#include "support/lexivane/ViewerDriver.h"

#include "platform/lexivane/TestEpub.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The recording delegate, with the scale reports written down too.
class ScaleRecordingDelegate : public RecordingReaderDelegate {
public:
  void fixedLayoutScaleDidChange(double scale, bool isZoomedOut) override
  {
    events.push_back("fixedLayoutScaleDidChange " + std::to_string(scale) + (isZoomedOut ? " zoomed out" : ""));
  }
};

// The viewer with fixed pages installed, on the demo PDF as a downloaded book of the account.
class FixedLayoutInViewer : public ::testing::Test {
protected:
  void SetUp() override
  {
    const auto bytes = readFile(std::string(LEXISHELF_RESOURCES_DIR) + "/demo-service/books/9780000000064.pdf");
    books.fixture.writeDemoFile("books/charts.pdf", bytes);
    books.fixture.service["books"].push_back({{"id", "978-9"}, {"file", "books/charts.pdf"}, {"version", "1"},
                                              {"sizeBytes", bytes.size()}, {"sha256", sha256Of(bytes)}});
    books.fixture.service["accounts"][0]["books"].push_back({{"id", "978-9"}});
    books.fixture.writeService();
    awaitTask(books.library.refresh(nullptr));
    pdf = books.library.getBook("978-9");
    ASSERT_TRUE(pdf);
    awaitTask(pdf->download(nullptr));
    ASSERT_TRUE(pdf->isDownloaded());
  }

  ViewerBookFixture books;
  std::shared_ptr<Book> pdf;
};

TEST_F(FixedLayoutInViewer, ThePdfOpensAsScalablePagesThatDoNotReflow)
{
  auto viewer = awaitTask(ViewerBookViewController::init(pdf));
  auto delegate = std::make_shared<ScaleRecordingDelegate>();
  viewer->setBookReaderDelegate(delegate);
  viewer->loadViewIfNeeded();
  ViewerTestHooks::resize(*viewer, 864, 600);
  viewer->viewWillAppear();
  viewer->viewDidAppear();
  VirtualScheduler::current().runUntilIdle();

  EXPECT_FALSE(viewer->isBookReflowable());
  EXPECT_FALSE(viewer->canResizeText());
  EXPECT_TRUE(viewer->canScale());
  EXPECT_DOUBLE_EQ(viewer->minScale(), 0.5);
  EXPECT_DOUBLE_EQ(viewer->maxScale(), 4.0);
  EXPECT_TRUE(viewer->canFitToWidth());
  EXPECT_TRUE(viewer->canFitToHeight());
  EXPECT_FALSE(viewer->contentControls());
  EXPECT_EQ(viewer->currentLocation(), pdf->defaultLocation());

  delegate->events.clear();
  viewer->fitToWidth();
  viewer->nextPage();
  viewer->fitToHeight();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(viewer->isFitToHeight());
  EXPECT_DOUBLE_EQ(viewer->scale(), 600.0 / 648);
  const auto scales = delegate->only("fixedLayoutScaleDidChange");
  EXPECT_EQ(scales, (std::vector<std::string>{"fixedLayoutScaleDidChange 2.000000",
                                              "fixedLayoutScaleDidChange " + std::to_string(600.0 / 648) +
                                                  " zoomed out"}));
  EXPECT_EQ(delegate->only("didNavigate"), (std::vector<std::string>{"didNavigate epubcfi(/6/4[page2]!/4:0)"}));

  // The place is kept as a location of the book, and refused beyond its pages.
  viewer->navigate(*pdf->createLocation("epubcfi(/6/14[page7]!/4:0)"));
  viewer->navigate(JQBookLocation("978-9", 7, "page8", 0));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(viewer->currentLocation()->getCFI(), "epubcfi(/6/14[page7]!/4:0)");
  EXPECT_FALSE(viewer->hasNextPage());
  EXPECT_EQ(delegate->only("didBlockNavigation").size(), 1u);
}

TEST_F(FixedLayoutInViewer, ADamagedPdfIsContentCorrupted)
{
  const std::string damaged = "%PDF-1.4\n%%EOF\n";
  books.fixture.writeDemoFile("books/broken.pdf", damaged);
  books.fixture.service["books"].push_back({{"id", "978-8"}, {"file", "books/broken.pdf"}, {"version", "1"},
                                            {"sizeBytes", damaged.size()}, {"sha256", sha256Of(damaged)}});
  books.fixture.service["accounts"][0]["books"].push_back({{"id", "978-8"}});
  books.fixture.writeService();
  awaitTask(books.library.refresh(nullptr));
  const auto book = books.library.getBook("978-8");
  ASSERT_TRUE(book);
  awaitTask(book->download(nullptr));
  try {
    awaitTask(ViewerBookViewController::init(book));
    ADD_FAILURE() << "the damaged PDF opened";
  } catch (const BookOpenError& error) {
    EXPECT_EQ(error.kind(), BookOpenError::Kind::contentCorrupted);
  }
}

} // namespace
