// A PDF's outline, page labels and text, as the table of contents, the page list and
// search see them, and search marks on its pages in the viewer.
#include "platform/foundation/URL.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/books/JQBookTextCollection.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/content/PrintPages.h"
#include "support/lexivane/TestPdf.h"
#include "support/lexivane/ViewerDriver.h"

#include "platform/lexivane/TestEpub.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TestPdf tidesPdf()
{
  TestPdf pdf;
  pdf.pages = {{"Tide Tables"},
               {"Preface", "Why the sea keeps time."},
               {"Chapter One", "The tide rises twice a day."},
               {"Chapter Two", "Neap and spring tides."},
               {"Chapter Three", "Harbours and their tide gauges."}};
  pdf.outline = {{"Front matter", 0, {{"Preface", 1, {}}}},
                 {"Tides", 2, {{"Chapter One", 2, {}}, {"Chapter Two", 3, {}}, {"Chapter Three", 4, {}}}}};
  pdf.pageLabels = "0 << /S /r >> 2 << /S /D >>";
  return pdf;
}

class PdfContent : public ::testing::Test {
protected:
  std::shared_ptr<Book> downloaded(const TestPdf& made, const std::string& id)
  {
    const auto bytes = made.bytes();
    books.fixture.writeDemoFile("books/" + id + ".pdf", bytes);
    books.fixture.service["books"].push_back({{"id", id}, {"file", "books/" + id + ".pdf"}, {"version", "1"},
                                              {"sizeBytes", bytes.size()}, {"sha256", sha256Of(bytes)}});
    books.fixture.service["accounts"][0]["books"].push_back({{"id", id}});
    books.fixture.writeService();
    awaitTask(books.library.refresh(nullptr));
    auto book = books.library.getBook(id);
    awaitTask(book->download(nullptr));
    return book;
  }
  JQBookLocation page(const std::string& id, std::int32_t index, std::int64_t offset = 0)
  {
    return JQBookLocation(id, index, "page" + std::to_string(index + 1), offset);
  }

  ViewerBookFixture books;
};

TEST_F(PdfContent, TheOutlineIsTheTableOfContentsAndTheLabelsThePageList)
{
  const auto pdf = downloaded(tidesPdf(), "978-7");
  const auto contents = awaitTask(pdf->loadTableOfContents({}));
  ASSERT_TRUE(contents);
  std::vector<std::string> entries;
  for (const auto& token : contents->tokens(1))
    entries.push_back(std::to_string(contents->getDepth(token)) + " " + contents->getTitle(token).value_or("") + " " +
                      contents->getBookLocation(token)->getCFI());
  EXPECT_EQ(entries, (std::vector<std::string>{
                         "1 Front matter epubcfi(/6/2[page1]!/4:0)", "2 Preface epubcfi(/6/4[page2]!/4:0)",
                         "1 Tides epubcfi(/6/6[page3]!/4:0)", "2 Chapter One epubcfi(/6/6[page3]!/4:0)",
                         "2 Chapter Two epubcfi(/6/8[page4]!/4:0)", "2 Chapter Three epubcfi(/6/10[page5]!/4:0)"}));
  EXPECT_EQ(contents->tokens(0).size(), 2u);

  EXPECT_TRUE(pdf->containsPageLabels());
  const auto labels = awaitTask(pdf->getPageLabels({}));
  ASSERT_TRUE(labels);
  std::vector<std::string> written;
  for (const auto& token : labels->tokens())
    written.push_back(labels->getPageLabel(token));
  EXPECT_EQ(written, (std::vector<std::string>{"i", "ii", "1", "2", "3"}));
  EXPECT_EQ(pdf->pageLabel(page("978-7", 3)), "2");
  EXPECT_EQ(pdf->chapterTitle(page("978-7", 3)), "Chapter Two");
  EXPECT_EQ(pdf->chapterTitle(page("978-7", 1)), "Preface");

  // Without an outline a PDF has no contents; without labels of its own its pages go by
  // their numbers, as the file's reader numbers them.
  TestPdf plain;
  plain.pages = {{"One"}, {"Two"}};
  const auto bare = downloaded(plain, "978-6");
  EXPECT_EQ(awaitTask(bare->loadTableOfContents({})), nullptr);
  const auto numbers = awaitTask(bare->getPageLabels({}));
  ASSERT_TRUE(numbers);
  EXPECT_EQ(numbers->count(), 2);
  EXPECT_TRUE(bare->containsPageLabels());
  EXPECT_EQ(bare->pageLabel(page("978-6", 1)), "2");
}

// A PDF prints its own pages as it draws them, on paper of the print size, by their
// place in the page list; a range of labels it lacks is refused.
TEST_F(PdfContent, ARangeOfPagesPrintsAsTheFileDrawsThem)
{
  const auto pdf = downloaded(tidesPdf(), "978-7");
  const auto pages = awaitTask(pdf->getPrintData("ii", "2"));
  ASSERT_EQ(pages.size(), 3u);
  const std::string labels[] = {"ii", "1", "2"};
  std::vector<QImage> printed;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i].pageLabel, labels[i]);
    const auto url = URL::parse(pages[i].url);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->lastPathComponent(), std::to_string(i + 2) + ".png") << "its place in the page list";
    printed.emplace_back(QString::fromStdString(url->path()));
    ASSERT_EQ(printed.back().size(), QSize(PrintPages::pageWidth, PrintPages::pageHeight));
    // The page's text is drawn: dark pixels in the paper's upper half.
    int dark = 0;
    const auto& image = printed.back();
    for (int y = 0; y < image.height() / 2; y += 2)
      for (int x = 0; x < image.width(); x += 2)
        dark += qGray(image.pixel(x, y)) < 96;
    EXPECT_GT(dark, 20) << labels[i];
  }
  EXPECT_NE(printed[0], printed[1]);
  EXPECT_NE(printed[1], printed[2]);
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"2", "ii"}, {"iv", "2"}, {"", "1"}})
    EXPECT_THROW(awaitTask(pdf->getPrintData(from, to)), LexivaneError) << from << "-" << to;
}

TEST_F(PdfContent, SearchFindsEveryHitOnItsPage)
{
  const auto pdf = downloaded(tidesPdf(), "978-7");
  const auto results = awaitTask(pdf->search("TIDE", JQSearchOptionEnum::content, {}));
  ASSERT_TRUE(results);
  const auto hits = results->getTextHits();
  ASSERT_TRUE(hits);
  std::vector<std::string> found;
  for (const auto& token : hits->tokens())
    found.push_back(std::to_string(hits->getBookLocation(token)->spineIndex()) + ": " + hits->getText(token));
  EXPECT_EQ(found, (std::vector<std::string>{"0: Tide Tables", "2: The tide rises twice a day.",
                                             "3: Neap and spring tides.", "4: Harbours and their tide gauges."}));
  // A hit is where its word is on the page.
  const auto onPage = *hits->getBookLocation(hits->tokens()[1]);
  EXPECT_EQ(onPage.offset(), std::string("Chapter One\r\nThe ").size());
}

TEST_F(PdfContent, TheViewerGoesToAnEntrysPageAndMarksTheSearchedWord)
{
  const auto pdf = downloaded(tidesPdf(), "978-7");
  const auto contents = awaitTask(pdf->loadTableOfContents({}));
  ViewerDriver driver(pdf, 700, 800);
  driver.show();
  driver.navigate(*contents->getBookLocation(contents->tokens(1)[3]));
  EXPECT_EQ(driver.location()->spineIndex(), 2);
  driver.viewer().search("tide");
  driver.settle();
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  const auto file = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR) / "pdf-search-mark.png";
  ASSERT_TRUE(ViewerTestHooks::savePNG(driver.viewer(), file.string()));
  const auto frame = ViewerTestHooks::capture(driver.viewer());
  int yellow = 0;
  for (int y = 0; y < frame.height(); y += 2)
    for (int x = 0; x < frame.width(); x += 2) {
      const auto pixel = frame.pixel(x, y);
      yellow += pixel.red > 0.85 && pixel.green > 0.8 && pixel.blue < 0.6;
    }
  EXPECT_GT(yellow, 20) << "the word is marked";
  driver.viewer().search("");
  driver.settle();
  const auto cleared = ViewerTestHooks::capture(driver.viewer());
  int left = 0;
  for (int y = 0; y < cleared.height(); y += 2)
    for (int x = 0; x < cleared.width(); x += 2) {
      const auto pixel = cleared.pixel(x, y);
      left += pixel.red > 0.85 && pixel.green > 0.8 && pixel.blue < 0.6;
    }
  EXPECT_EQ(left, 0);
}

} // namespace
