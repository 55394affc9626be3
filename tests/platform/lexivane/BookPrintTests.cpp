// A book's print pages: PNG files in the print cache, named by their place in the page
// list, readable through the URL loader, and refused for ranges the list does not allow.
#include "platform/foundation/URL.h"
#include "platform/foundation/URLSession.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/base/JQTaskCancellationToken.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/content/PrintPages.h"

#include "support/FileModes.h"

#include "LibraryFixture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// "978-1" with a page list whose labels are book text: one of them looks like a path.
class BookPrintTest : public LibraryTest {
protected:
  void SetUp() override
  {
    LibraryTest::SetUp();
    TestEpub epub;
    std::string body;
    for (int i = 1; i <= 3; ++i)
      body += "<p id=\"p" + std::to_string(i) + "\">Page " + std::to_string(i) +
              ": the tide came in over the flat rocks and went out again.</p>";
    epub.chapterBody = body;
    auto entries = epub.entries();
    for (auto& entry : entries)
      if (entry.name == "OEBPS/nav.xhtml")
        entry.content = R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" )"
                        R"(xmlns:epub="http://www.idpf.org/2007/ops"><head><title>Contents</title></head><body>)"
                        R"(<nav epub:type="toc"><ol><li><a href="text/ch1.xhtml">Chapter 1</a></li></ol></nav>)"
                        R"(<nav epub:type="page-list"><ol><li><a href="text/ch1.xhtml#p1">ix</a></li>)"
                        R"(<li><a href="text/ch1.xhtml#p2">../../escaped</a></li>)"
                        R"(<li><a href="text/ch1.xhtml#p3">x</a></li>)"
                        R"(<li><a href="text/ch2.xhtml#p1">x</a></li></ol></nav></body></html>)";
    const auto file = fixture.root() / "paged.epub";
    writeZip(file, entries);
    setBookFile("978-1", readFile(file));
    openSession();
    signInAndRefresh();
    book = std::static_pointer_cast<JQBook>(bookNamed("978-1"));
  }

  fs::path printFolder() const { return (fixture.root() / "cache") / "print"; }

  std::shared_ptr<JQBook> book;
};

TEST_F(BookPrintTest, PagesAreWrittenByTheirPlaceInTheListAndMayBeLoaded)
{
  UsualUmask umask;
  awaitTask(book->download(nullptr));
  const auto pages = awaitTask(book->getPrintData("ix", "x"));
  ASSERT_EQ(pages.size(), 3u) << "to the first page labelled x";
  const std::string labels[] = {"ix", "../../escaped", "x"};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i].pageLabel, labels[i]);
    const auto file = printFolder() / "978-1" / (std::to_string(i + 1) + ".png");
    EXPECT_EQ(pages[i].url, URL::fileURL(file.string()).absoluteString());
    QImage page(QString::fromStdString(file.string()));
    EXPECT_EQ(page.size(), QSize(PrintPages::pageWidth, PrintPages::pageHeight)) << file;
    EXPECT_EQ(URLSession::refusal(*URL::parse(pages[i].url)), std::nullopt) << "the print job may load it";
    EXPECT_EQ(modeOf(file), 0600) << "the user's alone";
  }
  EXPECT_EQ(modeOf(printFolder() / "978-1"), 0700);
  EXPECT_FALSE(fs::exists((fixture.root() / "cache") / "escaped")) << "a label never names a file";
  EXPECT_FALSE(fs::exists(printFolder() / "escaped"));
  EXPECT_TRUE(URLSession::refusal(URL::fileURL(((fixture.root() / "cache") / "covers" / "x.png").string())))
      << "only the print folder is open to the loader";
  // The first page shows its paragraph only: the pages differ.
  EXPECT_NE(readFile(printFolder() / "978-1" / "1.png"), readFile(printFolder() / "978-1" / "2.png"));
}

// Pages render several at once and come back in the page list's order; a range that
// starts inside a chapter prints the same pages as one that holds it.
TEST_F(BookPrintTest, ARangeFromInsideAChapterPrintsTheSamePagesInOrder)
{
  awaitTask(book->download(nullptr));
  const auto whole = awaitTask(book->getPrintData("ix", "x"));
  ASSERT_EQ(whole.size(), 3u);
  const auto file = [&](int n) { return readFile(printFolder() / "978-1" / (std::to_string(n) + ".png")); };
  const std::string printed[] = {file(1), file(2), file(3)};
  EXPECT_NE(printed[0], printed[1]);
  EXPECT_NE(printed[1], printed[2]);
  const auto part = awaitTask(book->getPrintData("../../escaped", "x"));
  ASSERT_EQ(part.size(), 2u);
  for (std::size_t i = 0; i < part.size(); ++i) {
    EXPECT_EQ(part[i].pageLabel, whole[i + 1].pageLabel);
    EXPECT_EQ(part[i].url, whole[i + 1].url);
    EXPECT_EQ(file(static_cast<int>(i) + 2), printed[i + 1]) << "page " << i + 2;
  }
}

TEST_F(BookPrintTest, RangesThePageListDoesNotAllowAreRefused)
{
  EXPECT_THROW(awaitTask(book->getPrintData("ix", "x")), LexivaneError) << "not on the device";
  awaitTask(book->download(nullptr));
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"x", "ix"}, {"ix", "xx"}, {"1", "x"}}) {
    try {
      awaitTask(book->getPrintData(from, to));
      ADD_FAILURE() << from << "-" << to << " printed";
    } catch (const LexivaneError& error) {
      EXPECT_EQ(error.kind(), LexivaneError::Kind::invalidArgument) << from << "-" << to;
    }
  }
  const auto unpaged = bookNamed("978-2");
  awaitTask(unpaged->download(nullptr));
  EXPECT_THROW(awaitTask(unpaged->getPrintData("1", "1")), LexivaneError) << "a book without a page list";
  EXPECT_FALSE(fs::exists(printFolder() / "978-1" / "1.png"));
}

TEST_F(BookPrintTest, TheCallbackFormCanBeCancelledBetweenPages)
{
  awaitTask(book->download(nullptr));
  std::optional<LexivaneTaskStatusWithResult<std::vector<JQPrintPageRecord>>> outcome;
  const auto token = book->getPrintData("ix", "x", [&](const auto& status) { outcome = status; });
  ASSERT_TRUE(token);
  token->cancel();
  VirtualScheduler::current().runUntilIdle();
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(std::holds_alternative<LexivaneTaskStatusWithResult<std::vector<JQPrintPageRecord>>::Cancelled>(
      outcome->outcome));
}

} // namespace
