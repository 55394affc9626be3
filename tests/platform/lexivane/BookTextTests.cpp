// A book's text and the location codec over it, on the shipped demo books and on
// books written by the tests.
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/TextCoding.h"
#include "platform/lexivane/demo/DemoService.h"

#include "LibraryFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct DemoBookText {
  std::string id;
  std::shared_ptr<const BookText> text;
};

const std::vector<DemoBookText>& demoBooks()
{
  static const auto books = [] {
    std::vector<DemoBookText> list;
    const auto service = DemoService::load(DemoService::shippedDirectory());
    for (const auto& book : service.books())
      if (!book.isPdf())
        list.push_back({book.id, BookTextReader::read(service.bookFile(book), book.id, nullptr)});
    return list;
  }();
  return books;
}

const BookText& demoBook(const std::string& id)
{
  for (const auto& book : demoBooks())
    if (book.id == id)
      return *book.text;
  throw std::logic_error("no demo book " + id);
}

TEST(BookText, EveryLocationOfEveryDemoChapterRoundTripsThroughItsText)
{
  ASSERT_GE(demoBooks().size(), 5u);
  for (const auto& [id, book] : demoBooks()) {
    ASSERT_GT(book->spineCount(), 1) << id;
    for (std::int32_t spine = 0; spine < book->spineCount(); ++spine) {
      const auto* chapter = book->chapter(spine);
      EXPECT_EQ(chapter->error, "") << id << " " << chapter->path;
      const auto length = chapter->length();
      for (const auto offset : {std::int64_t{0}, length / 3, length / 2, length}) {
        const auto location = book->location(spine, offset);
        ASSERT_TRUE(location);
        const auto text = location->getCFI();
        const auto read = book->parse(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(*read, *location) << text;
        EXPECT_EQ(read->getCFI(), text);
        EXPECT_EQ(read->compare(location), 1);
      }
    }
  }
}

TEST(BookText, LocationTextsThatDoNotFitTheBookAreRefusedOrClamped)
{
  const auto& book = demoBook("9780000000019");
  const auto* second = book.chapter(2);
  ASSERT_TRUE(second);
  const auto step = std::to_string(2 * (2 + 1));
  const auto end = second->length();
  struct Case {
    std::string text;
    std::optional<std::int64_t> offset; // none: refused
  } cases[] = {
      {"epubcfi(/6/" + step + "[" + second->idref + "]!/4:5)", 5},
      {"epubcfi(/6/" + step + "[" + second->idref + "]!/4:" + std::to_string(end + 500) + ")", end},
      {"epubcfi(/6/" + step + "[someone-else]!/4:5)", std::nullopt},
      {"epubcfi(/6/7[" + second->idref + "]!/4:5)", std::nullopt},
      {"epubcfi(/6/0[" + second->idref + "]!/4:5)", std::nullopt},
      {"epubcfi(/6/" + std::to_string(2 * (book.spineCount() + 1)) + "[x]!/4:0)", std::nullopt},
      {"epubcfi(/6/" + step + "[" + second->idref + "]!/4:-1)", std::nullopt},
      {"epubcfi(/6/" + step + "[" + second->idref + "]!/4:5", std::nullopt},
      {"", std::nullopt},
      {"chapter two", std::nullopt},
  };
  for (const auto& test : cases) {
    const auto read = book.parse(test.text);
    EXPECT_EQ(read.has_value(), test.offset.has_value()) << test.text;
    if (read && test.offset) {
      EXPECT_EQ(read->spineIndex(), 2);
      EXPECT_EQ(read->offset(), *test.offset) << test.text;
    }
  }
}

TEST(BookText, LocationsOrderAcrossChaptersAndBooks)
{
  const auto& tides = demoBook("9780000000019");
  const auto& binding = demoBook("9780000000026");
  const auto early = tides.location(1, 500);
  const auto later = tides.location(2, 0);
  EXPECT_EQ(early->compare(later), 0);
  EXPECT_EQ(later->compare(early), 2);
  EXPECT_EQ(early->compare(tides.location(1, 500)), 1);
  // Another book's locations order by book id, whatever their place.
  EXPECT_EQ(later->compare(binding.location(0, 0)), 0);
  EXPECT_EQ(binding.location(0, 0)->compare(later), 2);
  EXPECT_EQ(JQBookLocation().compare(early), 0);
  EXPECT_EQ(early->compare(std::nullopt), 2);
}

TEST(BookText, LinkTargetsResolveThroughTheAnchorMap)
{
  const auto& book = demoBook("9780000000057");
  const auto chapter = book.spineIndexOf("OEBPS/text/ch001.xhtml");
  ASSERT_GE(chapter, 0);
  const auto* text = book.chapter(chapter);
  const auto day2 = book.resolve("OEBPS/nav.xhtml", "text/ch001.xhtml#day0002");
  ASSERT_TRUE(day2);
  EXPECT_EQ(day2->spineIndex(), chapter);
  EXPECT_EQ(text->textBetween(day2->offset(), day2->offset() + 5), "Day 2");
  EXPECT_EQ(book.resolve("OEBPS/text/ch001.xhtml", "#day0001")->offset(), *text->anchor("day0001"));
  EXPECT_EQ(book.resolve("OEBPS/nav.xhtml", "text/ch001.xhtml")->offset(), 0);
  EXPECT_EQ(book.resolve("OEBPS/nav.xhtml", "text/ch001.xhtml#no-such-anchor")->offset(), 0)
      << "a missing anchor of a chapter goes to the chapter";
  EXPECT_FALSE(book.resolve("OEBPS/nav.xhtml", "text/not-in-spine.xhtml#x"));
  EXPECT_FALSE(book.resolve("OEBPS/nav.xhtml", "../../outside.xhtml"));
  EXPECT_FALSE(book.resolve("OEBPS/nav.xhtml", "https://example.org/text/ch001.xhtml"));
}

class BookContentTest : public LibraryTest {
protected:
  void SetUp() override
  {
    LibraryTest::SetUp();
    signInAndRefresh();
    book = std::static_pointer_cast<JQBook>(bookNamed("978-1"));
  }

  void download() { awaitTask(book->download(nullptr)); }

  std::shared_ptr<JQBook> book;
};

TEST_F(BookContentTest, LocationsNeedTheBookOnTheDevice)
{
  const std::string text = "epubcfi(/6/4[ch1]!/4:12)";
  EXPECT_FALSE(book->createLocation(text));
  EXPECT_THROW(awaitTask(book->loadText()), LexivaneError);
  download();
  const auto location = book->createLocation(text);
  ASSERT_TRUE(location);
  EXPECT_EQ(location->bookId(), "978-1");
  EXPECT_EQ(location->spineIndex(), 1);
  EXPECT_EQ(location->offset(), 12);
  EXPECT_FALSE(book->createLocation("epubcfi(/6/4[ch2]!/4:12)")) << "the idref disagrees with the spine";
  EXPECT_EQ(book->resolve(session->createLink(book->url(location))), location);
  EXPECT_EQ(book->resolve(session->createLink("zpx://book/978-1?cfi=epubcfi(/6/99%5Bx%5D!/4:0)")),
            book->defaultLocation())
      << "a link to a place the book does not have opens the book";
  book->deleteFromDevice();
  EXPECT_FALSE(book->createLocation(text));
}

TEST_F(BookContentTest, TextIsReadOnceSharedAndDroppedAtMemoryPressure)
{
  download();
  auto first = book->loadText();
  auto second = book->loadText();
  const auto a = awaitTask(std::move(first));
  const auto b = awaitTask(std::move(second));
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b) << "one read for both";
  EXPECT_EQ(book->textNow(), a);
  EXPECT_EQ(a->chapters.size(), 3u) << "the cover and two chapters";
  EXPECT_TRUE(TextCoding::utf8(a->chapters[1]->text).starts_with("Chapter 1\nThe tide came in over the flat rocks.\n"));

  session->applicationMemoryPressure();
  const auto again = awaitTask(book->loadText());
  EXPECT_NE(again, a) << "read again after the memory was given back";
  EXPECT_EQ(again->chapters[1]->text, a->chapters[1]->text);
}

TEST_F(BookContentTest, ANewVersionOfTheFileIsReadAfresh)
{
  download();
  const auto before = awaitTask(book->loadText());
  TestEpub changed;
  changed.chapterBody = "<p>A new first line.</p><p>The tide came in over the flat rocks.</p>";
  setBook("978-1", changed);
  for (auto& entry : fixture.service["books"])
    if (entry["id"] == "978-1")
      entry["version"] = "2";
  changeService();
  awaitTask(library.refresh(nullptr));
  download();
  const auto after = awaitTask(book->loadText());
  EXPECT_TRUE(TextCoding::utf8(after->chapters[1]->text)
                  .starts_with("Chapter 1\nA new first line.\nThe tide came in over the flat rocks."));
  EXPECT_NE(before->chapters[1]->text, after->chapters[1]->text);
}

TEST_F(BookContentTest, AChapterThatCannotBeReadLeavesTheRestOfTheBook)
{
  auto entries = TestEpub{}.entries();
  std::erase_if(entries, [](const ZipEntry& entry) { return entry.name == "OEBPS/text/ch2.xhtml"; });
  const auto file = fixture.root() / "missing-chapter.epub";
  writeZip(file, entries);
  setBookFile("978-1", readFile(file));
  openSession();
  book = std::static_pointer_cast<JQBook>(bookNamed("978-1"));
  download();
  const auto text = awaitTask(book->loadText());
  ASSERT_EQ(text->chapters.size(), 3u);
  EXPECT_NE(text->chapters[2]->error, "");
  EXPECT_EQ(text->chapters[2]->length(), 0);
  EXPECT_GT(text->chapters[1]->length(), 0);
}

} // namespace
