// Search in a book and in the library, term locators, and the merging and grouping of
// collections for the lists that show them together.
#include "platform/lexivane/books/AnnotationStore.h"
#include "platform/lexivane/books/FigureCollection.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/books/JQBookTextCollection.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/books/JQCollectionUtil.h"
#include "platform/lexivane/books/JQCombinedSortResults.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/lexivane/content/TextCoding.h"
#include "platform/lexivane/content/TextSearch.h"

#include "LibraryFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::shared_ptr<BookText> searchBookOf(const std::vector<std::string>& bodies)
{
  auto book = std::make_shared<BookText>();
  book->bookId = "b";
  for (std::size_t i = 0; i < bodies.size(); ++i)
    book->chapters.push_back(std::make_shared<const ChapterText>(
        ChapterBuilder::build("<html><body>" + bodies[i] + "</body></html>", static_cast<std::int32_t>(i),
                              "c" + std::to_string(i), "c" + std::to_string(i) + ".xhtml")));
  book->navigation = std::make_shared<const BookNavigation>();
  return book;
}

std::vector<std::string> found(const BookText& book, const std::string& query)
{
  std::vector<std::string> texts;
  for (const auto& hit : BookSearch::find(book, TextSearch::normalisedQuery(query)))
    texts.push_back(book.chapter(hit.spine)->textBetween(hit.start, hit.end));
  return texts;
}

TEST(Search, LetterCaseAndDiacriticsAsideAsAReaderExpects)
{
  const auto book = searchBookOf({"<p>Un café au lait, CAFÉ noir, cafe\u0301 cr\u00E8me.</p><p>L'été; ÉTÉ; ete.</p>",
                            "<p>Die Straße, the STRASSE.</p><p>A na\u00EFve reader, naive ones.</p>"});
  struct Case {
    const char* query;
    std::vector<std::string> hits;
  } cases[] = {
      {"café", {"café", "CAFÉ", "cafe\u0301"}},
      {"  CAFE ", {"café", "CAFÉ", "cafe\u0301"}}, // trimmed; a combining accent stays with its letter
      {"été", {"été", "ÉTÉ", "ete"}},
      {"strasse", {"Straße", "STRASSE"}},
      {"NAIVE", {"na\u00EFve", "naive"}},
      {"au lait", {"au lait"}},
      {"crème", {"cr\u00E8me"}},
      {"absent", {}},
  };
  for (const auto& test : cases)
    EXPECT_EQ(found(*book, test.query), test.hits) << test.query;
  EXPECT_TRUE(BookSearch::find(*book, "").empty());
  EXPECT_TRUE(BookSearch::find(*book, TextSearch::normalisedQuery(" \t\n")).empty());
  EXPECT_EQ(TextSearch::normalisedQuery("  tide \n pools "), "tide pools");
}

TEST(Search, HitsShowTheirSentenceCutAroundThem)
{
  const std::string longSentence = "Words " + [] {
    std::string filler;
    for (int i = 0; i < 40; ++i)
      filler += "filler" + std::to_string(i) + " ";
    return filler;
  }() + "target " + "and then some more words after the target to make it long indeed.";
  const auto book = searchBookOf(
      {"<h1>Heading</h1><p>First sentence here. The tide turns at noon! Another one.</p><p>" + longSentence + "</p>"});
  const auto hits = BookSearch::find(*book, "tide");
  ASSERT_EQ(hits.size(), 1u);
  const JQBookTextCollection collection(book, hits, "tide");
  EXPECT_EQ(collection.getText(JQBookTextToken(0)), "The tide turns at noon!");
  EXPECT_EQ(collection.getBookLocation(JQBookTextToken(0))->offset(), hits[0].start);
  EXPECT_EQ(collection.getText(JQBookTextToken(1)), "");
  EXPECT_FALSE(collection.getBookLocation(JQBookTextToken(-1)));

  const auto chapter = book->chapter(0);
  const auto targets = BookSearch::find(*book, "target");
  ASSERT_EQ(targets.size(), 2u);
  for (const auto& hit : targets) {
    const auto text = TextSearch::sentenceAround(chapter->text, hit.start, hit.end);
    const auto shown = TextCoding::utf16(text);
    EXPECT_LE(shown.size(), 165u) << text;
    EXPECT_NE(text.find("target"), std::string::npos) << text;
    EXPECT_TRUE(text.starts_with("\u2026") || text.starts_with("Words")) << text;
    EXPECT_EQ(text.find("Heading"), std::string::npos) << "never beyond its block";
  }
}

TEST(Search, TermLocatorSplitsTextIntoPiecesThatMakeItUp)
{
  const JQBookSearchTermLocator locator({"été"});
  const auto pieces = locator.locateTermsInText("L'ÉTÉ, l'été et l'ete.");
  const std::vector<JQBookSearchTermRecord> expected = {
      {"L'", ""}, {"ÉTÉ", "été"}, {", l'", ""}, {"été", "été"}, {" et l'", ""}, {"ete", "été"}, {".", ""}};
  EXPECT_EQ(pieces, expected);
  EXPECT_TRUE(locator.locateTermsInText("").empty());
  EXPECT_EQ(locator.locateTermsInText("nothing"), (std::vector<JQBookSearchTermRecord>{{"nothing", ""}}));
  EXPECT_EQ(JQBookSearchTermLocator({}).locateTermsInText("plain"),
            (std::vector<JQBookSearchTermRecord>{{"plain", ""}}));
  // Two terms, overlapping: the earlier and longer wins.
  const JQBookSearchTermLocator two({"tide", "tide pool"});
  EXPECT_EQ(two.locateTermsInText("a tide pool"),
            (std::vector<JQBookSearchTermRecord>{{"a ", ""}, {"tide pool", "tide pool"}}));
}

// Figures at given places of a book.
class PlacedFigures final : public FigureCollection {
public:
  explicit PlacedFigures(std::vector<std::optional<JQBookLocation>> places) : places_(std::move(places)) {}
  std::vector<JQFigureToken> tokens() const override
  {
    std::vector<JQFigureToken> list;
    for (std::size_t i = 0; i < places_.size(); ++i)
      list.push_back({static_cast<std::int32_t>(i) + 1});
    return list;
  }
  std::int32_t count() const override { return static_cast<std::int32_t>(places_.size()); }
  std::string captionTitle(const JQFigureToken& token) const override { return "Figure " + std::to_string(token.id); }
  std::string captionBody(const JQFigureToken&) const override { return ""; }
  std::string altText(const JQFigureToken&) const override { return ""; }
  std::optional<JQBookLocation> bookLocation(const JQFigureToken& token) const override
  {
    return places_.at(static_cast<std::size_t>(token.id) - 1);
  }
  std::string imageDataPath(const JQFigureToken&) const override { return ""; }
  Task<std::shared_ptr<JQImage>> loadImage(const JQFigureToken&) const override { co_return nullptr; }
  Task<std::shared_ptr<JQImage>> loadThumbnail(const JQFigureToken&) const override { co_return nullptr; }
  std::shared_ptr<JQBookSearchTermLocator> getFigureTermLocator() const override
  {
    return std::make_shared<JQBookSearchTermLocator>(std::vector<std::string>{});
  }

private:
  std::vector<std::optional<JQBookLocation>> places_;
};

std::vector<std::string> describe(const JQCombinedSortResults& results)
{
  std::vector<std::string> items;
  for (std::int32_t i = 0; i < results.count(); ++i) {
    switch (results.getKindAtIndex(i)) {
    case 1: items.push_back("h" + std::to_string(results.getHighlightTokenAtIndex(i)->id())); break;
    case 2: items.push_back("b" + std::to_string(results.getBookmarkTokenAtIndex(i)->id())); break;
    case 3: items.push_back("t" + std::to_string(results.getBookTextTokenAtIndex(i)->id())); break;
    case 4: items.push_back("f" + std::to_string(results.getFigureTokenAtIndex(i)->id)); break;
    default: items.push_back("?");
    }
  }
  return items;
}

TEST(CollectionUtil, ContentMergesInReadingOrderTextFirstAtOnePlace)
{
  const auto book = searchBookOf({"<p>alpha beta</p>", "<p>beta gamma beta</p>"});
  const auto text = std::make_shared<JQBookTextCollection>(book, BookSearch::find(*book, "beta"), "beta");
  ASSERT_EQ(text->count(), 3);
  const auto second = text->getBookLocation(JQBookTextToken(1));
  const auto figures = std::make_shared<PlacedFigures>(std::vector<std::optional<JQBookLocation>>{
      book->location(1, 100), second, book->location(0, 0), std::nullopt});
  const auto merged = JQCollectionUtil::combinedSortContent(text, figures, 0);
  ASSERT_TRUE(merged);
  EXPECT_EQ(describe(*merged), (std::vector<std::string>{"f3", "t0", "t1", "f2", "t2", "f1", "f4"}));
  EXPECT_EQ(merged->getBookTextCollection(), text);
  EXPECT_EQ(merged->getFigureCollection(), figures);
  EXPECT_FALSE(merged->getHighlightTokenAtIndex(0)) << "a figure is not a highlight";
  EXPECT_EQ(merged->getKindAtIndex(99), 0);
  EXPECT_EQ(describe(*JQCollectionUtil::combinedSortContent(text, nullptr, 0)),
            (std::vector<std::string>{"t0", "t1", "t2"}));
  EXPECT_EQ(JQCollectionUtil::combinedSortContent(nullptr, figures, 0)->count(), 4);
  EXPECT_FALSE(JQCollectionUtil::combinedSortContent(nullptr, nullptr, 0));
}

TEST(CollectionUtil, NotesMergeInReadingOrderBookmarksFirstAtOnePlace)
{
  const auto at = [](std::int64_t offset) { return JQBookLocation("b", 1, "c", offset); };
  std::vector<JQHighlightCollection::Record> highlights(3);
  highlights[0].id = 7, highlights[0].start = at(5);
  highlights[1].id = 3, highlights[1].start = at(10);
  highlights[2].id = 9, highlights[2].start = at(30);
  const auto notes = std::make_shared<JQHighlightCollection>("b", highlights, std::weak_ptr<AnnotationStore>());
  const auto marks = std::make_shared<JQBookmarkCollection>(
      "b", 0, std::vector<JQBookmarkCollection::Record>{{4, at(10), "", Date()}, {5, at(40), "", Date()}},
      std::weak_ptr<AnnotationStore>());
  EXPECT_EQ(describe(*JQCollectionUtil::combinedSortNotes(notes, marks, 2)),
            (std::vector<std::string>{"h7", "b4", "h3", "h9", "b5"}));
  EXPECT_EQ(JQCollectionUtil::combinedSortNotes(nullptr, marks, 2)->count(), 2);
  EXPECT_FALSE(JQCollectionUtil::combinedSortNotes(nullptr, nullptr, 2));
}

TEST(CollectionUtil, FiguresGroupUnderTheTableOfContentsAsHighlightsDo)
{
  auto navigation = std::make_shared<BookNavigation>();
  for (const auto spine : {1, 2, 3}) {
    BookNavigation::Entry entry;
    entry.title = "Chapter";
    entry.location = JQBookLocation("b", spine, "c", 0);
    navigation->entries.push_back(entry);
    navigation->topLevel.push_back(spine);
  }
  const auto toc = std::make_shared<JQTableOfContentsCollection>(navigation, nullptr);
  const auto at = [](std::int32_t spine) { return JQBookLocation("b", spine, "c", 10); };
  const auto figures = std::make_shared<PlacedFigures>(
      std::vector<std::optional<JQBookLocation>>{at(0), at(1), at(3), std::nullopt, at(3)});
  const auto groups = JQCollectionUtil::groupFiguresByTOC(toc, toc->tokens(0), figures, figures->tokens());
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].figureTokens, (std::vector<JQFigureToken>{{1}, {2}})) << "before the first entry: the first";
  EXPECT_TRUE(groups[1].figureTokens.empty());
  EXPECT_EQ(groups[2].figureTokens, (std::vector<JQFigureToken>{{3}, {5}})) << "an unplaced figure is left out";
  const auto some = JQCollectionUtil::groupFigures(toc, {JQTableOfContentsToken(3)}, figures, {{2}, {3}});
  ASSERT_EQ(some.size(), 1u);
  EXPECT_EQ(some[0].figureTokens, (std::vector<JQFigureToken>{{2}, {3}}));
}

class BookSearchTest : public LibraryTest {
protected:
  void SetUp() override
  {
    LibraryTest::SetUp();
    signInAndRefresh();
    book = std::static_pointer_cast<JQBook>(bookNamed("978-1"));
    awaitTask(book->download(nullptr));
  }
  std::shared_ptr<JQBook> book;
};

TEST_F(BookSearchTest, InBookSearchFindsTextAnnotationsAndBookmarks)
{
  EXPECT_FALSE(awaitTask(book->search("  ", JQSearchOptionEnum::annotations)));
  const auto results = awaitTask(book->search(" TIDE ", JQSearchOptionEnum::content));
  ASSERT_TRUE(results);
  EXPECT_EQ(results->getSearchTerms(), "TIDE");
  EXPECT_EQ(results->getBookIdentifier(), "978-1");
  const auto hits = results->getTextHits();
  ASSERT_TRUE(hits);
  ASSERT_EQ(hits->count(), 3) << "once in each chapter and in the first one's figure caption";
  EXPECT_TRUE(results->hasTextHits());
  EXPECT_EQ(hits->getText(hits->tokens()[0]), "The tide came in over the flat rocks.");
  EXPECT_EQ(hits->getText(hits->tokens()[1]), "Tides");
  EXPECT_EQ(hits->getBookLocation(hits->tokens()[2])->spineIndex(), 2);
  const auto pieces = hits->getBookTextTermLocator()->locateTermsInText(hits->getText(hits->tokens()[0]));
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].text, "tide");
  EXPECT_EQ(pieces[1].term, "TIDE");
  EXPECT_FALSE(results->getAnnotations()) << "without the annotations bit";
  // Ranges limit the hits to those starting in them.
  const JQBookTextRange secondChapter(JQBookLocation("978-1", 2, "ch2", 0), JQBookLocation("978-1", 2, "ch2", 500), 0);
  const auto limited = awaitTask(book->search("tide", JQSearchOptionEnum::content, {secondChapter}));
  ASSERT_EQ(limited->getTextHits()->count(), 1);
  EXPECT_EQ(limited->getTextHits()->getBookLocation(JQBookTextToken(0))->spineIndex(), 2);

  // The table of contents' locator follows the book's last search.
  const auto toc = awaitTask(book->loadTableOfContents());
  EXPECT_EQ(toc->getTableOfContentsTermLocator()->locateTermsInText("Tides")[0].term, "tide");

  // Annotations: highlights by text or note, bookmarks by chapter title or page label.
  std::vector<std::shared_ptr<JQHighlighter>> highlighters;
  LexivaneUserService().observeHighlighters().subscribe([&](const auto& list) { highlighters = list; }).dispose();
  const auto store = session->annotations();
  const auto chapter = [](std::int64_t offset) { return JQBookLocation("978-1", 1, "ch1", offset); };
  store->addHighlight(chapter(10), chapter(18), "The tide", highlighters[0]->getGUID());
  const auto noted = *store->addHighlight(chapter(19), chapter(23), "came", highlighters[0]->getGUID());
  store->highlights("978-1", {})->setNoteText(JQHighlightToken(noted), "A note on the TIDE");
  store->addHighlight(chapter(36), chapter(46), "flat rocks", highlighters[0]->getGUID());
  book->addUserBookmark(chapter(12));
  book->addUserBookmark(JQBookLocation("978-1", 0, "cover", 0));
  const auto annotated = awaitTask(book->search("tide", JQSearchOptionEnum::annotations));
  const auto found = annotated->getAnnotations();
  ASSERT_TRUE(found);
  ASSERT_EQ(found->tokens().size(), 2u);
  EXPECT_EQ(found->getSelectionText(found->tokens()[0]), "The tide");
  EXPECT_EQ(found->getNoteText(found->tokens()[1]), "A note on the TIDE");
  EXPECT_EQ(found->getNotesAndHighlightsTermLocator()->locateTermsInText("Tide pools")[0],
            (JQBookSearchTermRecord{"Tide", "tide"}));
  ASSERT_TRUE(annotated->getBookmarks());
  EXPECT_EQ(annotated->getBookmarks()->tokens().size(), 0u) << "no chapter title or label holds the query";
  const auto byChapter = awaitTask(book->search("chapter 1", JQSearchOptionEnum::annotations));
  EXPECT_EQ(byChapter->getBookmarks()->tokens().size(), 1u) << "the bookmark in Chapter 1, not the cover's";
  EXPECT_FALSE(byChapter->getFigures()) << "without the figures bit";
}

TEST_F(BookSearchTest, LibraryContentSearchLooksInTheBooksOnTheDevice)
{
  const auto results = awaitTask(library.search("Flat Rocks", books(), JQSearchOptionEnum::content));
  ASSERT_EQ(results.size(), 2u);
  for (const auto& result : results) {
    if (result->getBookIdentifier() == "978-1") {
      EXPECT_TRUE(result->hasTextHits());
      EXPECT_EQ(result->getTextHits()->count(), 2);
    } else {
      EXPECT_FALSE(result->hasTextHits()) << "not on the device";
      EXPECT_FALSE(result->getTextHits());
    }
    EXPECT_FALSE(result->isTitleHit());
  }
  const auto none = awaitTask(library.search("no such words", books(), JQSearchOptionEnum::content));
  EXPECT_FALSE(none[0]->hasTextHits());
}

// More books than are read at once, in the caller's order, with two asked twice, one
// whose file is damaged and one not on the device: each result stays with its own book.
TEST_F(LibraryTest, LibraryContentSearchKeepsEveryBooksHitsInTheListsOrder)
{
  const std::vector<std::pair<std::string, int>> shelf = {
      {"one", 1}, {"none-a", 0}, {"three", 3}, {"two", 2}, {"none-b", 0}, {"four", 4}, {"one-more", 1}, {"five", 5}};
  for (const auto& [name, heron] : shelf) {
    TestEpub epub;
    epub.title = name;
    epub.chapters = 1;
    epub.chapterBody.clear();
    for (int i = 0; i < heron; ++i)
      epub.chapterBody += "<p>A heron stood in the shallows, number " + std::to_string(i) + ".</p>";
    epub.chapterBody += "<p>The water was still.</p>";
    epub.write(sideLoaded() / (name + ".epub"));
  }
  signInAndRefresh();
  library.scanForSideLoadedBooks();
  // Damaged after it was taken in: its read fails, and it alone has no hits.
  std::ofstream(sideLoaded() / "four.epub", std::ios::trunc) << "not a zip";
  std::vector<std::shared_ptr<Book>> asked;
  std::vector<int> expected;
  const auto ask = [&](const std::string& id, int hits) {
    asked.push_back(library.getBook(id));
    ASSERT_TRUE(asked.back()) << id;
    expected.push_back(hits);
  };
  ask("five.epub", 5);
  ask("978-2", 0); // not downloaded
  for (const auto& [name, heron] : shelf)
    ask(name + ".epub", name == "four" ? 0 : heron);
  ask("three.epub", 3);

  for (int round = 0; round < 2; ++round) { // the texts read, then kept
    const auto results = awaitTask(library.search("HERON", asked, JQSearchOptionEnum::content));
    ASSERT_EQ(results.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
      EXPECT_EQ(results[i]->getBookIdentifier(), asked[i]->id()) << i;
      EXPECT_EQ(results[i]->hasTextHits(), expected[i] > 0) << asked[i]->id();
      EXPECT_EQ(results[i]->getTextHits() ? results[i]->getTextHits()->count() : 0, expected[i]) << asked[i]->id();
    }
  }
}

} // namespace
