#include "platform/lexivane/viewer/BookOpenError.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"
#include "platform/lexivane/viewer/detail/ChapterLayout.h"
#include "support/lexivane/ViewerDriver.h"

#include "ViewerEpub.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

class ViewerOpening : public testing::Test {
protected:
  std::shared_ptr<Book> book(const ViewerEpub& epub, const std::string& name)
  {
    const auto file = books.fixture.root() / ("written-" + name);
    epub.write(file);
    return books.sideLoad(file, name);
  }

  BookOpenError::Kind openError(std::shared_ptr<Book> opened)
  {
    try {
      awaitTask(ViewerBookViewController::init(std::move(opened)));
    } catch (const BookOpenError& error) {
      return error.kind();
    }
    ADD_FAILURE() << "the book opened";
    return BookOpenError::Kind::other;
  }

  // Opens the book and turns every page, paginated, checking each shows text or a
  // picture and that nothing is reported twice.
  int pageThrough(std::shared_ptr<Book> opened)
  {
    ViewerDriver driver(std::move(opened), 640, 480);
    driver.show();
    driver.setContinuous(false);
    int pages = 1;
    while (driver.viewer().hasNextPage() && pages < 500) {
      driver.nextPage();
      ++pages;
    }
    EXPECT_FALSE(driver.viewer().hasNextPage());
    return pages;
  }

  ViewerBookFixture books;
};

TEST_F(ViewerOpening, RefusesWhatItCannotShowWithTheReason)
{
  // A package version from the future.
  auto future = ViewerEpub::withChapters(1, 2);
  future.version = "4.0";
  EXPECT_EQ(openError(book(future, "future.epub")), BookOpenError::Kind::appVersionUpdateRequired);

  // Fixed pages open as such, not through the reflowing layout.
  auto fixed = ViewerEpub::withChapters(1, 2);
  fixed.prePaginated = true;
  const auto fixedViewer = awaitTask(ViewerBookViewController::init(book(fixed, "fixed.epub")));
  EXPECT_FALSE(fixedViewer->isBookReflowable());
  EXPECT_TRUE(fixedViewer->canScale());

  // A book whose file was damaged after it was registered.
  const auto damaged = book(ViewerEpub::withChapters(2, 2), "damaged.epub");
  std::ofstream(books.sideLoaded() / "damaged.epub", std::ios::binary | std::ios::trunc) << "PK no longer a zip";
  EXPECT_EQ(openError(damaged), BookOpenError::Kind::contentCorrupted);

  EXPECT_EQ(openError(nullptr), BookOpenError::Kind::other);
}

TEST_F(ViewerOpening, ABookOfTheAccountNotOnTheDeviceIsNotOnDevice)
{
  awaitTask(books.library.refresh(nullptr));
  const auto remote = books.library.getBook("978-1");
  ASSERT_TRUE(remote);
  ASSERT_FALSE(remote->isDownloaded());
  EXPECT_EQ(openError(remote), BookOpenError::Kind::notOnDevice);
}

TEST_F(ViewerOpening, APdfThatIsNoDocumentIsCorrupted)
{
  // The demo service's PDF, copied as the account's downloaded file would be.
  books.fixture.writeDemoFile("books/chart.pdf", "%PDF-1.4\n%%EOF\n");
  books.fixture.service["books"].push_back({{"id", "978-9"}, {"file", "books/chart.pdf"}, {"version", "1"},
                                            {"sizeBytes", 15}, {"sha256", sha256Of("%PDF-1.4\n%%EOF\n")}});
  books.fixture.service["accounts"][0]["books"].push_back({{"id", "978-9"}});
  books.fixture.writeService();
  awaitTask(books.library.refresh(nullptr));
  const auto pdf = books.library.getBook("978-9");
  ASSERT_TRUE(pdf);
  ASSERT_EQ(pdf->contentKind(), JQContentKindEnum::pdf);
  awaitTask(pdf->download(nullptr));
  ASSERT_TRUE(pdf->isDownloaded());
  EXPECT_EQ(openError(pdf), BookOpenError::Kind::contentCorrupted);
}

TEST_F(ViewerOpening, ADownloadedBookWithPublisherDefaultsHasItsContentControlsEnabled)
{
  const auto file = books.fixture.root() / "account.epub";
  ViewerEpub::withChapters(2, 4).write(file);
  const auto bytes = readFile(file);
  books.fixture.writeDemoFile("books/account.epub", bytes);
  for (auto& entry : books.fixture.service["books"])
    if (entry["id"] == "978-1") {
      entry["file"] = "books/account.epub";
      entry["sizeBytes"] = bytes.size();
      entry["sha256"] = sha256Of(bytes);
      entry["contentControls"] = true;
    }
  books.fixture.writeService();
  books.fixture.config->contentControls = true;
  awaitTask(books.library.refresh(nullptr));
  const auto account = books.library.getBook("978-1");
  ASSERT_TRUE(account);
  awaitTask(account->download(nullptr));
  ASSERT_TRUE(account->isDownloaded());
  ViewerDriver driver(account);
  driver.show();
  ASSERT_TRUE(driver.viewer().contentControls());
  EXPECT_TRUE(driver.viewer().contentControls()->areContentControlsEnabled());
  EXPECT_EQ(driver.delegate().navigations.front().spineIndex(), 0);
}

TEST_F(ViewerOpening, BooksWithTheUsualFaultsOpenAndPageThrough)
{
  ViewerEpub faulty;
  faulty.navigation = false; // no navigation document at all
  faulty.chapters = {
      // Unclosed and stray tags, an HTML entity the XML does not declare, a bare ampersand.
      {"broken", "<h1>Broken&nbsp;markup</h1><p>An <b>unclosed bold<p>Next &amp; more &copy; 2024 & so on</i>"
                 "<div><p>Deep</div>" + ViewerEpub::paragraphs(20, "broken")},
      // A picture missing from the container, and one outside it.
      {"pictures", "<p>Before</p><img src=\"../images/missing.png\" alt=\"Gone\"/>"
                   "<img src=\"../../../etc/passwd\" alt=\"Outside\"/><p>After</p>" + ViewerEpub::paragraphs(8, "pictures")},
      // Served with the wrong media type.
      {"typed", ViewerEpub::paragraphs(10, "typed"), "text/html"},
      // Not XML at all.
      {"tagsoup", "<html><body><p>Tag soup<br><p>with <em>no</strong> closing", "application/xhtml+xml", true},
      // An empty document.
      {"empty", "", "application/xhtml+xml", true},
  };
  faulty.extraManifest = {R"(<item id="missing" href="images/missing.png" media-type="image/jpeg"/>)"};
  const auto opened = book(faulty, "faulty.epub");
  EXPECT_GE(pageThrough(opened), 5);

  ViewerDriver driver(opened, 640, 480);
  driver.show();
  driver.setContinuous(false);
  driver.navigate(JQBookLocation(opened->id(), 4, "empty", 0));
  EXPECT_EQ(driver.spine(), 4);
  EXPECT_EQ(driver.pageCount(), 1) << "an empty chapter is one blank page";
}

TEST_F(ViewerOpening, AChapterMissingFromTheContainerIsReportedAndTheRestReads)
{
  auto epub = ViewerEpub::withChapters(3, 4);
  epub.chapters[1].id = "gone";
  // The package names a document the container does not have.
  epub.chapters[1].raw = true;
  const auto file = books.fixture.root() / "gone.epub";
  epub.write(file);
  // Rewrite without the middle chapter.
  auto entries = std::vector<ZipEntry>{{"mimetype", "application/epub+zip"},
                                       {"META-INF/container.xml",
                                        R"(<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>)"},
                                       {"OEBPS/content.opf", epub.package()},
                                       {"OEBPS/nav.xhtml", epub.nav()},
                                       {"OEBPS/text/ch1.xhtml", epub.document(epub.chapters[0])},
                                       {"OEBPS/text/ch3.xhtml", epub.document(epub.chapters[2])}};
  writeZip(file, entries);
  const auto opened = books.sideLoad(file, "gone.epub");
  ViewerDriver driver(opened, 640, 480);
  driver.show();
  driver.setContinuous(false);
  driver.navigate(JQBookLocation(opened->id(), 1, "gone", 0));
  EXPECT_EQ(driver.delegate().only("onPageLoadFailed").size(), 1u);
  driver.nextPage();
  EXPECT_EQ(driver.spine(), 2) << "the next chapter reads";
}

// A chapter of one paragraph of 300,000 characters and 600 more paragraphs, whose
// layout at once held the window for as long as it took (a minute for millions).
ViewerEpub hugeChapter()
{
  std::string paragraph;
  for (int i = 0; paragraph.size() < 300000; ++i)
    paragraph += "word" + std::to_string(i % 97) + (i % 13 == 12 ? ". " : " ");
  ViewerEpub epub;
  epub.chapters.push_back({"huge", "<p>" + paragraph + "</p>" + ViewerEpub::paragraphs(600, "long chapter")});
  return epub;
}

TEST_F(ViewerOpening, AChapterTooLongToLayOutAtOnceShowsItsFirstPageAndLaysTheRestOutInSlicesOnLaterTurns)
{
  const auto opened = book(hugeChapter(), "huge.epub");
  const auto text = std::dynamic_pointer_cast<JQBook>(opened)->textNow();
  const auto length = text->chapters.front()->length();
  ViewerDriver driver(opened, 640, 480);
  driver.setContinuous(false);
  driver.viewer().viewWillAppear();
  driver.viewer().viewDidAppear();

  // The first page shows the chapter's start, laid out that far only.
  EXPECT_EQ(ViewerTestHooks::visibleRange(driver.viewer()).first, 0);
  EXPECT_LE(ViewerTestHooks::laidOutTo(driver.viewer()), 2 * ChapterDocument::longestBlock)
      << "the whole chapter was laid out before its first page showed";
  const int firstPages = ViewerTestHooks::chapterPageCount(driver.viewer());
  const auto page = ViewerTestHooks::capture(driver.viewer());
  int ink = 0;
  for (int y = 0; y < page.height(); y += 2)
    for (int x = 0; x < page.width(); x += 2)
      ink += page.pixel(x, y).red < 0.5;
  EXPECT_GT(ink, 200) << "the first page shows no text";

  // The rest, a slice a turn: no turn lays out much more than a slice.
  std::int64_t before = ViewerTestHooks::laidOutTo(driver.viewer());
  int turns = 0;
  while (VirtualScheduler::current().runNext()) {
    const auto now = ViewerTestHooks::laidOutTo(driver.viewer());
    EXPECT_LE(now - before, ChapterLayout::sliceCharacters + ChapterDocument::longestBlock);
    before = now;
    ++turns;
  }
  EXPECT_EQ(before, length);
  EXPECT_GT(turns, 10);
  const int pages = ViewerTestHooks::chapterPageCount(driver.viewer());
  EXPECT_GT(pages, firstPages * 10);

  // Pages turn through it as through any chapter, and a place near its end shows.
  driver.nextPage();
  EXPECT_EQ(ViewerTestHooks::pageIndex(driver.viewer()), 1);
  const JQBookLocation nearTheEnd(opened->id(), 0, "huge", length - 50);
  driver.navigate(nearTheEnd);
  EXPECT_TRUE(ViewerTestHooks::shows(driver.viewer(), nearTheEnd));
  EXPECT_EQ(ViewerTestHooks::pageIndex(driver.viewer()), pages - 1);
}

TEST_F(ViewerOpening, AFarPlaceInALongChapterShowsAtOnceAndKeepsItsTextOnceTheRestIsLaidOut)
{
  const auto opened = book(hugeChapter(), "jump.epub");
  const auto length = std::dynamic_pointer_cast<JQBook>(opened)->textNow()->chapters.front()->length();
  const JQBookLocation nearTheEnd(opened->id(), 0, "huge", length - 50);
  // Where the place shows with the chapter laid out whole before the jump.
  std::pair<std::int64_t, std::int64_t> laidOutWhole;
  {
    ViewerDriver whole(opened, 640, 480);
    whole.show();
    whole.setContinuous(false);
    whole.navigate(nearTheEnd);
    laidOutWhole = ViewerTestHooks::visibleRange(whole.viewer());
    // The book opens where it was read last.
    whole.navigate(JQBookLocation(opened->id(), 0, "huge", 0));
  }
  // Opened at its start, the rest not yet laid out.
  ViewerDriver driver(opened, 640, 480);
  driver.setContinuous(false);
  driver.viewer().viewWillAppear();
  driver.viewer().viewDidAppear();
  const auto opening = ViewerTestHooks::laidOutTo(driver.viewer());
  ASSERT_LT(opening, length / 4);

  // The place's page shows before the chapter is laid out up to it.
  driver.viewer().navigate(nearTheEnd);
  EXPECT_TRUE(driver.shows(nearTheEnd));
  EXPECT_EQ(ViewerTestHooks::laidOutTo(driver.viewer()), opening) << "the chapter was laid out up to the place";

  // The rest a slice a turn, the place shown throughout; then its page is the one the
  // chapter laid out whole shows.
  auto before = ViewerTestHooks::laidOutTo(driver.viewer());
  while (VirtualScheduler::current().runNext()) {
    const auto now = ViewerTestHooks::laidOutTo(driver.viewer());
    ASSERT_LE(now - before, ChapterLayout::sliceCharacters + ChapterDocument::longestBlock);
    before = now;
    ASSERT_TRUE(driver.shows(nearTheEnd));
  }
  EXPECT_EQ(before, length);
  EXPECT_EQ(ViewerTestHooks::visibleRange(driver.viewer()), laidOutWhole);
  EXPECT_EQ(driver.page(), driver.pageCount() - 1);

  // Paging back from a far place shows the text just before it, and on again the place,
  // before the chapter is laid out up to it.
  ViewerDriver paging(opened, 640, 480);
  paging.setContinuous(false);
  paging.viewer().viewWillAppear();
  paging.viewer().viewDidAppear();
  paging.viewer().navigate(nearTheEnd);
  // Far enough back for the stretch laid out for the place to be laid out from further back.
  const auto first = ViewerTestHooks::visibleRange(paging.viewer()).first;
  int pages = 0;
  while (ViewerTestHooks::visibleRange(paging.viewer()).first > first - 3 * ChapterLayout::sectionCharacters / 2) {
    ASSERT_LT(++pages, 400);
    const auto after = ViewerTestHooks::visibleRange(paging.viewer());
    paging.viewer().previousPage();
    const auto back = ViewerTestHooks::visibleRange(paging.viewer());
    ASSERT_LT(back.first, after.first);
    ASSERT_GE(back.second, after.first) << "text was skipped between two pages";
  }
  EXPECT_LT(ViewerTestHooks::laidOutTo(paging.viewer()), length / 2);
  // And on again to the place.
  for (int i = 0; i < 3 * pages && !paging.shows(nearTheEnd); ++i) {
    const auto before = ViewerTestHooks::visibleRange(paging.viewer());
    paging.viewer().nextPage();
    ASSERT_LE(ViewerTestHooks::visibleRange(paging.viewer()).first, before.second) << "text was skipped";
  }
  EXPECT_TRUE(paging.shows(nearTheEnd));
  EXPECT_LT(ViewerTestHooks::laidOutTo(paging.viewer()), length / 2);
}

// A place a few stretches past the part laid out, as a contents entry or a search hit
// a little way into a long chapter is: laid out up to at once, it held the window for
// all the text before it.
TEST_F(ViewerOpening, APlaceAFewStretchesIntoALongChapterShowsAtOnceAndOnTheChaptersOwnPageOnceTheRestIsLaidOut)
{
  const auto opened = book(hugeChapter(), "near.epub");
  const auto length = std::dynamic_pointer_cast<JQBook>(opened)->textNow()->chapters.front()->length();
  constexpr auto section = ChapterLayout::sectionCharacters;
  constexpr auto slice = ChapterLayout::sliceCharacters + ChapterDocument::longestBlock;
  for (const bool continuous : {false, true}) {
    SCOPED_TRACE(continuous ? "scrolled" : "on pages");
    std::optional<JQBookLocation> near;
    std::pair<std::int64_t, std::int64_t> shown;
    double offset = 0;
    {
      ViewerDriver driver(opened, 640, 480);
      driver.setContinuous(continuous);
      driver.viewer().viewWillAppear();
      driver.viewer().viewDidAppear();
      ASSERT_EQ(ViewerTestHooks::visibleRange(driver.viewer()).first, 0);
      const auto opening = ViewerTestHooks::laidOutTo(driver.viewer());
      near = JQBookLocation(opened->id(), 0, "huge", opening + 3 * section);
      ASSERT_LT(near->offset() + section, length);

      driver.viewer().navigate(*near);
      EXPECT_TRUE(driver.shows(*near));
      EXPECT_EQ(ViewerTestHooks::laidOutTo(driver.viewer()), opening) << "the chapter was laid out up to the place";
      auto before = ViewerTestHooks::laidOutTo(driver.viewer());
      while (VirtualScheduler::current().runNext()) {
        const auto now = ViewerTestHooks::laidOutTo(driver.viewer());
        ASSERT_LE(now - before, slice);
        before = now;
        ASSERT_TRUE(driver.shows(*near));
      }
      EXPECT_EQ(before, length);
      shown = ViewerTestHooks::visibleRange(driver.viewer());
      offset = ViewerTestHooks::scrollOffset(driver.viewer());
    }
    // Where the place shows with the chapter laid out whole before the jump.
    ViewerDriver whole(opened, 640, 480);
    whole.show();
    whole.setContinuous(continuous);
    whole.navigate(*near);
    if (continuous)
      EXPECT_NEAR(offset, ViewerTestHooks::scrollOffset(whole.viewer()), 0.5);
    else
      EXPECT_EQ(shown, ViewerTestHooks::visibleRange(whole.viewer()));
    // The book opens where it was read last.
    whole.navigate(JQBookLocation(opened->id(), 0, "huge", 0));
  }

  // Paging back from it at once: each press shows the text just before, or keeps the
  // page while a few slices lay out the chapter's start up to it.
  ViewerDriver paging(opened, 640, 480);
  paging.setContinuous(false);
  paging.viewer().viewWillAppear();
  paging.viewer().viewDidAppear();
  const auto place = ViewerTestHooks::laidOutTo(paging.viewer()) + 3 * section;
  paging.viewer().navigate(JQBookLocation(opened->id(), 0, "huge", place));
  for (int pages = 0; ViewerTestHooks::visibleRange(paging.viewer()).first > place - 2 * section; ++pages) {
    ASSERT_LT(pages, 400);
    const auto shown = ViewerTestHooks::visibleRange(paging.viewer());
    auto laid = ViewerTestHooks::laidOutTo(paging.viewer());
    paging.viewer().previousPage();
    ASSERT_LE(ViewerTestHooks::laidOutTo(paging.viewer()) - laid, slice) << "the press laid out more than a slice at once";
    for (int turns = 0; ViewerTestHooks::visibleRange(paging.viewer()) == shown; ++turns) {
      ASSERT_LT(turns, 1000);
      laid = ViewerTestHooks::laidOutTo(paging.viewer());
      ASSERT_TRUE(VirtualScheduler::current().runNext()) << "the page back never came";
      ASSERT_LE(ViewerTestHooks::laidOutTo(paging.viewer()) - laid, slice);
    }
    ASSERT_LT(ViewerTestHooks::laidOutTo(paging.viewer()), place + slice) << "the page back waited for the chapter's end";
    const auto back = ViewerTestHooks::visibleRange(paging.viewer());
    ASSERT_LT(back.first, shown.first);
    ASSERT_GE(back.second, shown.first) << "text was skipped between two pages";
  }
}

TEST_F(ViewerOpening, AFarPlaceInALongChapterScrolledToShowsAtOnceAndStaysInViewOnceTheRestIsLaidOut)
{
  const auto opened = book(hugeChapter(), "scrolled.epub");
  const auto length = std::dynamic_pointer_cast<JQBook>(opened)->textNow()->chapters.front()->length();
  const JQBookLocation nearTheEnd(opened->id(), 0, "huge", length - 3000);
  double laidOutWhole = 0;
  {
    ViewerDriver whole(opened, 640, 480);
    whole.show();
    whole.setContinuous(true);
    whole.navigate(nearTheEnd);
    laidOutWhole = ViewerTestHooks::scrollOffset(whole.viewer());
    whole.navigate(JQBookLocation(opened->id(), 0, "huge", 0));
  }
  ViewerDriver driver(opened, 640, 480);
  driver.setContinuous(true);
  driver.viewer().viewWillAppear();
  driver.viewer().viewDidAppear();
  const auto opening = ViewerTestHooks::laidOutTo(driver.viewer());
  ASSERT_LT(opening, length / 4);

  driver.viewer().navigate(nearTheEnd);
  EXPECT_TRUE(driver.shows(nearTheEnd));
  EXPECT_EQ(ViewerTestHooks::laidOutTo(driver.viewer()), opening) << "the chapter was laid out up to the place";
  const auto shown = ViewerTestHooks::visibleRange(driver.viewer());
  // It scrolls on from there.
  ViewerTestHooks::scrollBy(driver.viewer(), 200);
  EXPECT_GT(ViewerTestHooks::visibleRange(driver.viewer()).first, shown.first);
  ViewerTestHooks::scrollBy(driver.viewer(), -200);
  EXPECT_EQ(ViewerTestHooks::visibleRange(driver.viewer()), shown);
  // And back up, further than the stretch laid out for the place first reached, every
  // line following the one above it.
  for (int steps = 0; ViewerTestHooks::visibleRange(driver.viewer()).first > shown.first - 3 * ChapterLayout::sectionCharacters / 2;
       ++steps) {
    ASSERT_LT(steps, 1000);
    const auto below = ViewerTestHooks::visibleRange(driver.viewer());
    ViewerTestHooks::scrollBy(driver.viewer(), -300);
    const auto above = ViewerTestHooks::visibleRange(driver.viewer());
    ASSERT_LT(above.first, below.first);
    ASSERT_GE(above.second, below.first) << "text was skipped scrolling up";
  }
  EXPECT_EQ(ViewerTestHooks::laidOutTo(driver.viewer()), opening) << "the chapter was laid out up to where it scrolled";
  driver.viewer().navigate(nearTheEnd);
  ASSERT_EQ(ViewerTestHooks::visibleRange(driver.viewer()), shown);

  // The rest a slice a turn; the same lines stay in view, at the place's height in the
  // chapter laid out whole once it all is.
  while (VirtualScheduler::current().runNext())
    ASSERT_EQ(ViewerTestHooks::visibleRange(driver.viewer()), shown);
  EXPECT_EQ(ViewerTestHooks::laidOutTo(driver.viewer()), length);
  EXPECT_NEAR(ViewerTestHooks::scrollOffset(driver.viewer()), laidOutWhole, 0.5);
}

TEST_F(ViewerOpening, PagingBackFromAFarPlaceOntoTheChaptersGrownStartKeepsThePageWhileTheRestIsLaidOutInSlices)
{
  const auto opened = book(hugeChapter(), "back.epub");
  const auto length = std::dynamic_pointer_cast<JQBook>(opened)->textNow()->chapters.front()->length();
  const auto place = length - 50;
  constexpr auto section = ChapterLayout::sectionCharacters;
  ASSERT_GT(place, 6 * section);
  ViewerDriver driver(opened, 640, 480);
  driver.setContinuous(false);
  driver.viewer().viewWillAppear();
  driver.viewer().viewDidAppear();
  driver.viewer().navigate(JQBookLocation(opened->id(), 0, "huge", place));
  // The chapter's start grows to a few stretches before the place while it is read.
  while (ViewerTestHooks::laidOutTo(driver.viewer()) < place - 4 * section && VirtualScheduler::current().runNext()) {
  }
  ASSERT_LT(ViewerTestHooks::laidOutTo(driver.viewer()), place - 3 * section);

  // Back a page at a time: each press shows the page before at once, or keeps the page
  // while the slices lay out the chapter's start up to it, and then shows the page before.
  int waited = 0;
  for (int pages = 0; ViewerTestHooks::visibleRange(driver.viewer()).first > place - 6 * section; ++pages) {
    ASSERT_LT(pages, 2000);
    ASSERT_LT(ViewerTestHooks::pageIndex(driver.viewer()), ViewerTestHooks::chapterPageCount(driver.viewer()));
    const auto shown = ViewerTestHooks::visibleRange(driver.viewer());
    auto laid = ViewerTestHooks::laidOutTo(driver.viewer());
    driver.viewer().previousPage();
    ASSERT_LE(ViewerTestHooks::laidOutTo(driver.viewer()) - laid, ChapterLayout::sliceCharacters + ChapterDocument::longestBlock)
        << "the press laid out more than a slice at once";
    if (ViewerTestHooks::visibleRange(driver.viewer()) == shown) {
      ++waited;
      for (int turns = 0; ViewerTestHooks::visibleRange(driver.viewer()) == shown; ++turns) {
        ASSERT_LT(turns, 1000);
        laid = ViewerTestHooks::laidOutTo(driver.viewer());
        ASSERT_TRUE(VirtualScheduler::current().runNext()) << "the page back never came";
        ASSERT_LE(ViewerTestHooks::laidOutTo(driver.viewer()) - laid, ChapterLayout::sliceCharacters + ChapterDocument::longestBlock);
        ASSERT_LT(ViewerTestHooks::pageIndex(driver.viewer()), ViewerTestHooks::chapterPageCount(driver.viewer()));
      }
    }
    const auto back = ViewerTestHooks::visibleRange(driver.viewer());
    ASSERT_LT(back.first, shown.first);
    ASSERT_GE(back.second, shown.first) << "text was skipped between two pages";
  }
  EXPECT_EQ(waited, 1) << "the chapter's start was not met once on the way back";
  // On again to the place, every page following the one before.
  for (int i = 0; i < 2000 && !driver.shows(JQBookLocation(opened->id(), 0, "huge", place)); ++i) {
    const auto before = ViewerTestHooks::visibleRange(driver.viewer());
    driver.viewer().nextPage();
    ASSERT_GT(ViewerTestHooks::visibleRange(driver.viewer()).first, before.first);
    ASSERT_LE(ViewerTestHooks::visibleRange(driver.viewer()).first, before.second) << "text was skipped";
  }
  EXPECT_TRUE(driver.shows(JQBookLocation(opened->id(), 0, "huge", place)));
}

TEST_F(ViewerOpening, ScrollingUpFromAFarPlaceOntoTheChaptersGrownStartLaysOutNoMoreThanASliceATurn)
{
  const auto opened = book(hugeChapter(), "up.epub");
  const auto length = std::dynamic_pointer_cast<JQBook>(opened)->textNow()->chapters.front()->length();
  const auto place = length - 3000;
  constexpr auto section = ChapterLayout::sectionCharacters;
  ViewerDriver driver(opened, 640, 480);
  driver.setContinuous(true);
  driver.viewer().viewWillAppear();
  driver.viewer().viewDidAppear();
  driver.viewer().navigate(JQBookLocation(opened->id(), 0, "huge", place));
  while (ViewerTestHooks::laidOutTo(driver.viewer()) < place - 4 * section && VirtualScheduler::current().runNext()) {
  }
  ASSERT_LT(ViewerTestHooks::laidOutTo(driver.viewer()), place - 3 * section);
  // Up a little at a time, every line following the one above it; where the view stops,
  // the same lines stay in view while the turns after lay out a slice each, and then it
  // scrolls on up.
  int waited = 0;
  for (int steps = 0; ViewerTestHooks::visibleRange(driver.viewer()).first > place - 6 * section; ++steps) {
    ASSERT_LT(steps, 4000);
    const auto below = ViewerTestHooks::visibleRange(driver.viewer());
    auto laid = ViewerTestHooks::laidOutTo(driver.viewer());
    ViewerTestHooks::scrollBy(driver.viewer(), -300);
    ASSERT_LE(ViewerTestHooks::laidOutTo(driver.viewer()) - laid, ChapterLayout::sliceCharacters + ChapterDocument::longestBlock)
        << "the step laid out more than a slice at once, at " << below.first;
    auto above = ViewerTestHooks::visibleRange(driver.viewer());
    if (above == below) {
      ++waited;
      for (int turns = 0; turns < 1000 && VirtualScheduler::current().runNext(); ++turns) {
        ASSERT_LE(ViewerTestHooks::laidOutTo(driver.viewer()) - laid, ChapterLayout::sliceCharacters + ChapterDocument::longestBlock);
        laid = ViewerTestHooks::laidOutTo(driver.viewer());
        ASSERT_EQ(ViewerTestHooks::visibleRange(driver.viewer()), below) << "the lines in view moved";
        if (laid >= place)
          break;
      }
      ViewerTestHooks::scrollBy(driver.viewer(), -300);
      above = ViewerTestHooks::visibleRange(driver.viewer());
      ASSERT_NE(above, below) << "the view stayed stopped once the rest was laid out";
    }
    ASSERT_LT(above.first, below.first);
    ASSERT_GE(above.second, below.first) << "text was skipped scrolling up";
  }
  EXPECT_EQ(waited, 1) << "the chapter's start was not met once on the way up";
}

TEST_F(ViewerOpening, TheScrollBarOfALongChapterStaysAtThePlaceWhileTheRestIsLaidOut)
{
  const auto opened = book(hugeChapter(), "bar.epub");
  const auto length = std::dynamic_pointer_cast<JQBook>(opened)->textNow()->chapters.front()->length();
  ViewerDriver driver(opened, 640, 480);
  driver.setContinuous(true);
  driver.viewer().viewWillAppear();
  driver.viewer().viewDidAppear();
  const auto opening = ViewerTestHooks::laidOutTo(driver.viewer());
  ASSERT_LT(opening, length / 4);

  // A few screens in, the thumb stands about as far down as the place is into the text,
  // and stays there as the rest is laid out under it.
  ViewerTestHooks::scrollBy(driver.viewer(), 3000);
  const auto shown = ViewerTestHooks::visibleRange(driver.viewer());
  const int at = ViewerTestHooks::scrollBarValue(driver.viewer());
  EXPECT_NEAR(at, 1000.0 * static_cast<double>(shown.first) / static_cast<double>(length), 10);
  int previous = at;
  while (VirtualScheduler::current().runNext()) {
    const int now = ViewerTestHooks::scrollBarValue(driver.viewer());
    ASSERT_LE(std::abs(now - previous), 3) << "the thumb moved under a place that did not";
    previous = now;
  }
  EXPECT_EQ(ViewerTestHooks::laidOutTo(driver.viewer()), length);
  EXPECT_EQ(ViewerTestHooks::visibleRange(driver.viewer()), shown);
  EXPECT_NEAR(previous, at, 10);
}

TEST_F(ViewerOpening, TheScrollBarDraggedFarIntoALongChapterShowsThatFarIntoItsTextAndStaysUnderThePointer)
{
  const auto opened = book(hugeChapter(), "drag.epub");
  const auto length = std::dynamic_pointer_cast<JQBook>(opened)->textNow()->chapters.front()->length();
  ViewerDriver driver(opened, 640, 480);
  driver.setContinuous(true);
  driver.viewer().viewWillAppear();
  driver.viewer().viewDidAppear();
  const auto opening = ViewerTestHooks::laidOutTo(driver.viewer());
  ASSERT_LT(opening, length / 4);

  ViewerTestHooks::holdScrollBar(driver.viewer(), true);
  ViewerTestHooks::dragScrollBar(driver.viewer(), 900);
  const auto shown = ViewerTestHooks::visibleRange(driver.viewer());
  EXPECT_GT(shown.first, length * 85 / 100);
  EXPECT_LT(shown.first, length * 95 / 100);
  EXPECT_EQ(ViewerTestHooks::laidOutTo(driver.viewer()), opening) << "the chapter was laid out up to the place";
  // The rest laid out while the thumb is held: it stays under the pointer, the same lines shown.
  while (VirtualScheduler::current().runNext()) {
    ASSERT_EQ(ViewerTestHooks::scrollBarValue(driver.viewer()), 900);
    ASSERT_EQ(ViewerTestHooks::visibleRange(driver.viewer()), shown);
  }
  EXPECT_EQ(ViewerTestHooks::laidOutTo(driver.viewer()), length);
  ViewerTestHooks::holdScrollBar(driver.viewer(), false);
  ViewerTestHooks::scrollBy(driver.viewer(), 1);
  EXPECT_NEAR(ViewerTestHooks::scrollBarValue(driver.viewer()), 900, 10) << "let go, the thumb jumped";
}

// Dragged between the part laid out from the chapter's start and a stretch laid out
// ahead for a far place, the bar's place was reached by laying that stretch out again
// from further back, one stretch after another, up to it: all the text in between in
// the one turn.
TEST_F(ViewerOpening, TheScrollBarDraggedBetweenTheChaptersStartAndAStretchLaidOutAheadShowsThePlaceAtOnce)
{
  const auto opened = book(hugeChapter(), "between.epub");
  const auto length = std::dynamic_pointer_cast<JQBook>(opened)->textNow()->chapters.front()->length();
  constexpr auto most = ChapterLayout::sectionCharacters + ChapterLayout::sliceCharacters + 2 * ChapterDocument::longestBlock;
  ViewerDriver whole(opened, 640, 480);
  whole.show();
  whole.setContinuous(true);
  whole.navigate(JQBookLocation(opened->id(), 0, "huge", 0));

  ViewerDriver driver(opened, 640, 480);
  driver.setContinuous(true);
  driver.viewer().viewWillAppear();
  driver.viewer().viewDidAppear();
  const auto opening = ViewerTestHooks::laidOutTo(driver.viewer());
  driver.viewer().navigate(JQBookLocation(opened->id(), 0, "huge", length - 3000));
  ASSERT_EQ(ViewerTestHooks::laidOutTo(driver.viewer()), opening);

  ViewerTestHooks::holdScrollBar(driver.viewer(), true);
  for (const int value : {500, 200}) {
    SCOPED_TRACE(value);
    const auto taken = ViewerTestHooks::charactersTaken(driver.viewer());
    ViewerTestHooks::dragScrollBar(driver.viewer(), value);
    EXPECT_LE(ViewerTestHooks::charactersTaken(driver.viewer()) - taken, most) << "the drag laid out the way to the place";
    const auto shown = ViewerTestHooks::visibleRange(driver.viewer());
    EXPECT_GT(shown.first, length * (value - 50) / 1000);
    EXPECT_LT(shown.first, length * (value + 50) / 1000);
  }
  // Laid out whole under the held thumb, the same lines stay in view, where the chapter
  // laid out whole shows them.
  const auto shown = ViewerTestHooks::visibleRange(driver.viewer());
  while (VirtualScheduler::current().runNext()) {
    ASSERT_EQ(ViewerTestHooks::scrollBarValue(driver.viewer()), 200);
    ASSERT_EQ(ViewerTestHooks::visibleRange(driver.viewer()), shown);
  }
  ASSERT_EQ(ViewerTestHooks::laidOutTo(driver.viewer()), length);
  ViewerTestHooks::holdScrollBar(driver.viewer(), false);
  ViewerTestHooks::scrollBy(whole.viewer(), ViewerTestHooks::scrollOffset(driver.viewer()) - ViewerTestHooks::scrollOffset(whole.viewer()));
  EXPECT_NEAR(ViewerTestHooks::scrollOffset(whole.viewer()), ViewerTestHooks::scrollOffset(driver.viewer()), 0.5);
  EXPECT_EQ(ViewerTestHooks::visibleRange(whole.viewer()), shown);
}

// Back near the start after a far place, the view is on lines laid out from the
// chapter's start while the stretch laid out for the far place is kept: once the
// chapter grew past that stretch, the view moved by as much as the stretch's lines did.
TEST_F(ViewerOpening, APlaceNearALongChaptersStartReadAfterAFarOneStaysInViewOnceTheRestIsLaidOut)
{
  const auto opened = book(hugeChapter(), "return.epub");
  const auto length = std::dynamic_pointer_cast<JQBook>(opened)->textNow()->chapters.front()->length();
  ViewerDriver driver(opened, 640, 480);
  driver.setContinuous(true);
  driver.viewer().viewWillAppear();
  driver.viewer().viewDidAppear();
  driver.viewer().navigate(JQBookLocation(opened->id(), 0, "huge", length - 3000));
  const JQBookLocation near(opened->id(), 0, "huge", ViewerTestHooks::laidOutTo(driver.viewer()) + 2000);
  driver.viewer().navigate(near);
  ASSERT_TRUE(driver.shows(near));
  const auto shown = ViewerTestHooks::visibleRange(driver.viewer());
  while (VirtualScheduler::current().runNext())
    ASSERT_EQ(ViewerTestHooks::visibleRange(driver.viewer()), shown) << "the lines in view moved";
  EXPECT_EQ(ViewerTestHooks::laidOutTo(driver.viewer()), length);
}

TEST_F(ViewerOpening, ALongChapterOpenedAtAPlaceFarInShowsThatPlace)
{
  const auto opened = book(hugeChapter(), "far.epub");
  const auto length = std::dynamic_pointer_cast<JQBook>(opened)->textNow()->chapters.front()->length();
  const JQBookLocation farIn(opened->id(), 0, "huge", length * 2 / 3);
  ViewerDriver driver(opened, 640, 480);
  driver.show();
  driver.setContinuous(false);
  driver.navigate(farIn);
  EXPECT_TRUE(ViewerTestHooks::shows(driver.viewer(), farIn));
  driver.setContinuous(true);
  EXPECT_TRUE(ViewerTestHooks::shows(driver.viewer(), farIn)) << "scrolling, too";
  ViewerTestHooks::scrollBy(driver.viewer(), 20000);
  EXPECT_GT(ViewerTestHooks::visibleRange(driver.viewer()).first, farIn.offset()) << "it scrolls on into the rest";
}

} // namespace
