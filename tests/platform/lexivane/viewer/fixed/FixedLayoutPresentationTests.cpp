#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/viewer/BookOpenError.h"
#include "platform/lexivane/viewer/JQBookReaderDelegate.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutPresentation.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutViewer.h"

#include "platform/appkit/views/NSView.h"
#include "platform/lexivane/LibraryFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string demoPdfBytes()
{
  return readFile(std::string(LEXISHELF_RESOURCES_DIR) + "/demo-service/books/9780000000064.pdf");
}

class RecordingDelegate : public JQBookReaderDelegate {
public:
  void didBlockNavigation(const std::optional<JQBookLocation>& location) override
  {
    events.push_back("blocked " + (location ? location->getCFI() : ""));
  }
  void fixedLayoutScaleDidChange(double scale, bool isZoomedOut) override
  {
    events.push_back("scale " + std::to_string(scale) + (isZoomedOut ? " zoomed out" : ""));
  }
  void pageLoadComplete() override { events.push_back("complete"); }
  using JQBookReaderDelegate::didScroll;
  void didScroll(bool toEndOfContent, bool contentIsShorterThanPage) override
  {
    events.push_back(std::string("end ") + (toEndOfContent ? "yes" : "no") + (contentIsShorterThanPage ? " short" : ""));
  }
  std::vector<std::string> events;
};

// The presentation, held so that awaitTask can hand it back.
Task<std::shared_ptr<ViewerPresentation>> makePresentation(std::shared_ptr<Book> book, ViewerPresentation::Host& host)
{
  auto making = FixedLayoutPresentation::make(std::move(book), host);
  co_return std::shared_ptr<ViewerPresentation>(co_await making);
}

class RecordingHost : public ViewerPresentation::Host {
public:
  void presentationDidArrive(const JQBookLocation& location, ViewerPresentation::Arrival how) override
  {
    static const char* names[] = {"open", "navigation", "pageTurn", "scroll"};
    arrivals.push_back(std::string(names[static_cast<int>(how)]) + " " + location.getCFI());
  }
  std::shared_ptr<JQBookReaderDelegate> presentationDelegate() const override { return delegate; }
  void presentationReport(std::function<void(JQBookReaderDelegate&)> report) override { report(*delegate); }

  std::vector<std::string> arrivals;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// The library of LibraryTest with the demo PDF as "978-3" in robin's library.
class FixedLayoutPresentationTest : public LibraryTest {
protected:
  void SetUp() override
  {
    LibraryTest::SetUp();
    setPdf(demoPdfBytes());
  }
  void setPdf(const std::string& bytes)
  {
    fixture.writeDemoFile("books/978-3.pdf", bytes);
    auto& books = fixture.service["books"];
    books.erase(std::remove_if(books.begin(), books.end(), [](const auto& book) { return book["id"] == "978-3"; }),
                books.end());
    books.push_back({{"id", "978-3"}, {"file", "books/978-3.pdf"}, {"version", "1"},
                     {"sizeBytes", bytes.size()}, {"sha256", sha256Of(bytes)}, {"title", "Star Charts"}});
    for (auto& account : fixture.service["accounts"])
      if (account["id"] == "robin" && account["books"].size() == 2)
        account["books"].push_back({{"id", "978-3"}});
    openSession();
    signInAndRefresh();
  }
  std::shared_ptr<Book> downloadedPdf()
  {
    auto book = bookNamed("978-3");
    EXPECT_TRUE(book);
    awaitTask(book->download(nullptr));
    EXPECT_TRUE(book->isDownloaded());
    return book;
  }
  BookOpenError::Kind openFailure(const std::shared_ptr<Book>& book)
  {
    try {
      awaitTask(makePresentation(book, host));
    } catch (const BookOpenError& error) {
      return error.kind();
    }
    ADD_FAILURE() << "the book opened";
    return BookOpenError::Kind::other;
  }

  RecordingHost host;
};

TEST_F(FixedLayoutPresentationTest, ThePdfIsShownAsFixedPagesThatScaleButDoNotReflow)
{
  auto book = bookNamed("978-3");
  ASSERT_TRUE(book);
  EXPECT_EQ(book->contentKind(), JQContentKindEnum::pdf);
  EXPECT_TRUE(FixedLayoutPresentation::isFixedLayout(*book));
  EXPECT_EQ(openFailure(book), BookOpenError::Kind::notOnDevice);

  book = downloadedPdf();
  auto presentation = awaitTask(makePresentation(book, host));
  ASSERT_TRUE(presentation);
  EXPECT_FALSE(presentation->isReflowable());
  EXPECT_TRUE(presentation->canScale());
  EXPECT_DOUBLE_EQ(presentation->minScale(), 0.5);
  EXPECT_DOUBLE_EQ(presentation->maxScale(), 4.0);
  EXPECT_TRUE(presentation->canFitToWidth());
  EXPECT_TRUE(presentation->canFitToHeight());
  EXPECT_FALSE(presentation->canSetContinuousScroll());

  // The book's own locations are the presentation's pages, and read back the same.
  EXPECT_EQ(book->pageCount(), 7);
  const auto first = book->defaultLocation();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getCFI(), "epubcfi(/6/2[page1]!/4:0)");
  const auto last = book->createLocation("epubcfi(/6/14[page7]!/4:0)");
  ASSERT_TRUE(last);
  EXPECT_EQ(book->createLocation(last->getCFI()), last);
  EXPECT_EQ(first->compare(last), 0);
  EXPECT_FALSE(book->createLocation("epubcfi(/6/16[page8]!/4:0)"));
  EXPECT_TRUE(presentation->canShow(*last));
  EXPECT_FALSE(presentation->canShow(JQBookLocation("978-1", 0, "page1", 0)));

  auto view = presentation->view();
  view->setFrame(NSRect({0, 0}, {864, 600}));
  presentation->viewDidResize();
  presentation->start(*first);
  presentation->fitToHeight();
  presentation->nextPage();
  presentation->navigate(*last);
  presentation->fitToWidth();
  EXPECT_EQ(host.arrivals, (std::vector<std::string>{
                               "open epubcfi(/6/2[page1]!/4:0)",
                               "pageTurn epubcfi(/6/4[page2]!/4:0)",
                               "navigation epubcfi(/6/14[page7]!/4:0)",
                           }));
  const auto& events = host.delegate->events;
  EXPECT_NE(std::ranges::find(events, "scale " + std::to_string(600.0 / 648) + " zoomed out"), events.end());
  EXPECT_EQ(std::ranges::find(events, "scale 2.000000") - events.begin(), static_cast<long>(events.size()) - 1);
  EXPECT_NE(std::ranges::find(events, "end yes"), events.end());
  EXPECT_TRUE(presentation->isFitToWidth());
  presentation->setScale(presentation->scale());
  EXPECT_FALSE(presentation->isFitToWidth());
}

TEST_F(FixedLayoutPresentationTest, ADamagedPdfIsContentCorrupted)
{
  const auto whole = demoPdfBytes();
  setPdf(whole.substr(0, whole.size() / 3));
  const auto book = downloadedPdf();
  EXPECT_EQ(openFailure(book), BookOpenError::Kind::contentCorrupted);
  EXPECT_FALSE(book->createLocation("epubcfi(/6/2[page1]!/4:0)"));
}

TEST_F(FixedLayoutPresentationTest, OnlyPrePaginatedEpubsAreFixedLayout)
{
  const auto book = bookNamed("978-1");
  ASSERT_TRUE(book);
  awaitTask(book->download(nullptr));
  EXPECT_FALSE(FixedLayoutPresentation::isFixedLayout(*book));

  TestEpub prePaginated;
  prePaginated.extraMetadata = R"(<meta property="rendition:layout">pre-paginated</meta>)";
  setBook("978-2", prePaginated);
  openSession();
  signInAndRefresh();
  const auto fixed = bookNamed("978-2");
  awaitTask(fixed->download(nullptr));
  EXPECT_TRUE(FixedLayoutPresentation::isFixedLayout(*fixed));
  auto presentation = awaitTask(makePresentation(fixed, host));
  presentation->start(*fixed->defaultLocation());
  ASSERT_EQ(host.arrivals.size(), 1u);
  EXPECT_EQ(presentation->currentLocation()->spineIndex(), fixed->defaultLocation()->spineIndex());
}

} // namespace
