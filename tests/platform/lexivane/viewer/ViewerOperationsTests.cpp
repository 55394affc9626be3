// What the display panels and the book menu read of the viewer, for each kind of book:
// a reflowable book with the publisher's content controls, one without, a PDF and a
// pre-paginated EPUB.
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQContentKindEnum.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "support/lexivane/ViewerDriver.h"

#include "ViewerEpub.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Answers {
  const char* kind;
  bool contentControls;
  JQContentKindEnum contentKind;
  bool reflowable;
  bool canResizeText;
  int minTextSize;
  int maxTextSize;
  bool canScale;
  bool canFitToWidth;
  bool canFitToHeight;
  bool canSetFacingPages;
};

class ViewerOperations : public ::testing::Test {
protected:
  std::shared_ptr<Book> epub(const ViewerEpub& epub, const std::string& name)
  {
    const auto file = books.fixture.root() / ("written-" + name);
    epub.write(file);
    return books.sideLoad(file, name);
  }

  std::shared_ptr<Book> pdf()
  {
    const auto bytes = readFile(std::string(LEXISHELF_RESOURCES_DIR) + "/demo-service/books/9780000000064.pdf");
    books.fixture.writeDemoFile("books/charts.pdf", bytes);
    books.fixture.service["books"].push_back({{"id", "978-9"}, {"file", "books/charts.pdf"}, {"version", "1"},
                                              {"sizeBytes", bytes.size()}, {"sha256", sha256Of(bytes)}});
    books.fixture.service["accounts"][0]["books"].push_back({{"id", "978-9"}});
    books.fixture.writeService();
    awaitTask(books.library.refresh(nullptr));
    auto book = books.library.getBook("978-9");
    awaitTask(book->download(nullptr));
    return book;
  }

  std::shared_ptr<Book> bookOf(const std::string& kind)
  {
    if (kind == "with content controls" || kind == "without content controls") {
      books.fixture.config->contentControls = kind == "with content controls";
      return epub(ViewerEpub::withChapters(2, 6), "reflowing.epub");
    }
    if (kind == "PDF")
      return pdf();
    auto fixed = ViewerEpub::withChapters(2, 2);
    fixed.prePaginated = true;
    return epub(fixed, "fixed.epub");
  }

  ViewerBookFixture books;
};

TEST_F(ViewerOperations, EachKindOfBookAnswersThePanelsQueries)
{
  const Answers table[] = {
      {"with content controls", true, JQContentKindEnum::epub, true, true, 1, 11, false, false, false, true},
      {"without content controls", false, JQContentKindEnum::epub, true, true, 1, 11, false, false, false, true},
      {"PDF", false, JQContentKindEnum::pdf, false, false, 0, 0, true, true, true, false},
      {"pre-paginated EPUB", false, JQContentKindEnum::epub, false, false, 0, 0, true, true, true, false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.kind);
    ViewerDriver driver(bookOf(row.kind), 900, 700);
    driver.show();
    auto& viewer = driver.viewer();
    EXPECT_EQ(viewer.contentControls() != nullptr, row.contentControls);
    ASSERT_TRUE(viewer.book());
    EXPECT_EQ(viewer.book()->contentKind(), row.contentKind);
    EXPECT_EQ(viewer.isBookReflowable(), row.reflowable);
    EXPECT_EQ(viewer.canResizeText(), row.canResizeText);
    if (row.canResizeText) {
      EXPECT_EQ(viewer.minTextSize(), row.minTextSize);
      EXPECT_EQ(viewer.maxTextSize(), row.maxTextSize);
      EXPECT_GE(viewer.textSize(), viewer.minTextSize());
      EXPECT_LE(viewer.textSize(), viewer.maxTextSize());
    }
    EXPECT_EQ(viewer.canScale(), row.canScale);
    EXPECT_EQ(viewer.canFitToWidth(), row.canFitToWidth);
    EXPECT_EQ(viewer.canFitToHeight(), row.canFitToHeight);
    EXPECT_EQ(viewer.canSetFacingPages(), row.canSetFacingPages);
    EXPECT_FALSE(viewer.isFitToWidth() && viewer.isFitToHeight()) << "one fit at most";
    if (row.canScale) {
      // Zooming in is possible below the top of the range, out above its foot, and a
      // scale set is the scale read.
      EXPECT_LT(viewer.minScale(), viewer.maxScale());
      const double middle = (viewer.minScale() + viewer.maxScale()) / 2;
      viewer.setScale(middle);
      driver.settle();
      EXPECT_DOUBLE_EQ(viewer.scale(), middle);
      EXPECT_FALSE(viewer.isFitToWidth());
      EXPECT_FALSE(viewer.isFitToHeight());
      viewer.fitToWidth();
      driver.settle();
      EXPECT_TRUE(viewer.isFitToWidth());
      viewer.fitToHeight();
      driver.settle();
      EXPECT_TRUE(viewer.isFitToHeight());
      EXPECT_FALSE(viewer.isFitToWidth());
    }
    // Facing pages read back as set.
    viewer.setPreferFacingPages(true);
    driver.settle();
    EXPECT_TRUE(viewer.preferFacingPages());
    viewer.setPreferFacingPages(false);
    driver.settle();
    EXPECT_FALSE(viewer.preferFacingPages());
  }
}

} // namespace
