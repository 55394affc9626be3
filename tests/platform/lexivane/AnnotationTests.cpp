// Highlights, notes and bookmarks of a book: snapshots delivered to every observer in
// order, highlighters' merge and deletion, re-anchoring, grouping under a table of
// contents, and the one-bookmark-per-page rule.
#include "platform/lexivane/books/AnnotationStore.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/books/JQBookmarkEventsDelegate.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlightCollectionSorter.h"
#include "platform/lexivane/books/JQHighlightEventsDelegate.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/base/JQStorageEventsMonitor.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/Grouping.h"
#include "platform/lexivane/content/Navigation.h"

#include "support/lexivane/FullDisk.h"

#include "LibraryFixture.h"

#include <gtest/gtest.h>

namespace {

struct HighlightJournal : JQHighlightEventsDelegate {
  void notifyChanged(const std::shared_ptr<JQHighlightCollection>& collection) override
  {
    collections.push_back(collection);
  }
  std::vector<std::shared_ptr<JQHighlightCollection>> collections;
};

struct BookmarkJournal : JQBookmarkEventsDelegate {
  void notifyChanged(const std::shared_ptr<JQBookmarkCollection>& collection) override
  {
    collections.push_back(collection);
  }
  std::vector<std::shared_ptr<JQBookmarkCollection>> collections;
};

// text[note] per highlight, in the collection's order.
std::vector<std::string> describe(const JQHighlightCollection& collection)
{
  std::vector<std::string> lines;
  for (const auto& token : collection.tokens()) {
    const auto note = collection.getNoteText(token);
    lines.push_back(collection.getSelectionText(token) + (note ? "[" + *note + "]" : "") +
                    (collection.isSubscribed(token) ? " by " + collection.publishedBy(token) : ""));
  }
  return lines;
}

class AnnotationTest : public LibraryTest {
protected:
  void SetUp() override
  {
    LibraryTest::SetUp();
    fixture.service["highlighters"][0]["highlights"] = nlohmann::json::parse(R"js([
      {"book": "978-1", "start": "epubcfi(/6/4[ch1]!/4:14)", "end": "epubcfi(/6/4[ch1]!/4:18)",
       "text": "tide", "note": "Ana's"}])js");
    openSession();
    signInAndRefresh();
    book = std::static_pointer_cast<JQBook>(bookNamed("978-1"));
    awaitTask(book->download(nullptr));
    highlighters = currentHighlighters();
  }

  std::vector<std::shared_ptr<JQHighlighter>> currentHighlighters()
  {
    std::vector<std::shared_ptr<JQHighlighter>> list;
    LexivaneUserService().observeHighlighters().subscribe([&](const auto& value) { list = value; }).dispose();
    return list;
  }

  JQBookLocation at(std::int64_t offset, std::int32_t spine = 1) const
  {
    return JQBookLocation("978-1", spine, spine == 1 ? "ch1" : spine == 2 ? "ch2" : "cover", offset);
  }
  std::int32_t highlight(std::int64_t start, std::int64_t end, const std::string& text, std::size_t highlighter = 0)
  {
    return *book->addHighlight(JQBookTextRange(at(start), at(end), 0), text, highlighters[highlighter]);
  }
  void runTurns() { VirtualScheduler::current().runUntilIdle(); }

  std::shared_ptr<JQBook> book;
  std::vector<std::shared_ptr<JQHighlighter>> highlighters; // Main (active), Review, Ana's notes
};

TEST_F(AnnotationTest, EveryObserverGetsTheCurrentSnapshotNextTurnThenEachChangeInOrder)
{
  auto first = std::make_shared<HighlightJournal>();
  auto second = std::make_shared<HighlightJournal>();
  const auto one = book->observeHighlights({}, first);
  const auto two = book->observeHighlights({}, second);
  std::vector<std::vector<std::string>> published;
  auto publisher = book->hightlightsPublisher({}).subscribe([&](const std::shared_ptr<JQHighlightCollection>& value) {
    if (value)
      published.push_back(describe(*value));
  });
  EXPECT_TRUE(first->collections.empty()) << "never inside the call";
  runTurns();
  ASSERT_EQ(first->collections.size(), 1u);
  EXPECT_EQ(describe(*first->collections[0]), (std::vector<std::string>{"tide[Ana's] by Ana"}));

  const auto flat = highlight(36, 46, "flat rocks");
  const auto came = highlight(19, 23, "came", 1);
  const auto snapshot = first->collections.back();
  snapshot->setNoteText(JQHighlightToken(flat), "Look closer");
  snapshot->setNoteText(JQHighlightToken(came), "");
  snapshot->deleteHighlight(JQHighlightToken(came));
  const std::vector<std::vector<std::string>> expected = {
      {"tide[Ana's] by Ana"},
      {"tide[Ana's] by Ana", "flat rocks"},
      {"tide[Ana's] by Ana", "came", "flat rocks"},
      {"tide[Ana's] by Ana", "came", "flat rocks[Look closer]"},
      {"tide[Ana's] by Ana", "came", "flat rocks[Look closer]"},
      {"tide[Ana's] by Ana", "flat rocks[Look closer]"},
  };
  for (const auto& journal : {first, second}) {
    std::vector<std::vector<std::string>> seen;
    for (const auto& collection : journal->collections)
      seen.push_back(describe(*collection));
    // The empty note on a note-less highlight changes only its date: still a new snapshot.
    EXPECT_EQ(seen, expected);
  }
  EXPECT_EQ(published, expected);
  EXPECT_EQ(describe(*snapshot), expected[2]) << "a snapshot never changes";

  // Another person's highlight cannot be changed.
  const auto latest = first->collections.back();
  const auto shared = latest->tokens()[0];
  latest->setNoteText(shared, "mine now");
  latest->deleteHighlight(shared);
  latest->setHighlighter(shared, highlighters[0]);
  EXPECT_EQ(first->collections.size(), expected.size());
  EXPECT_EQ(latest->getHexColor(shared), highlighters[2]->getHexColor());
  EXPECT_EQ(latest->filterByKind(1, latest->tokens()).size(), 2u);
  EXPECT_EQ(latest->filterByKind(2, latest->tokens()).size(), 0u);
  EXPECT_EQ(latest->filterByHighlighter(highlighters[0], latest->tokens()), std::vector{JQHighlightToken(flat)});
  EXPECT_EQ(latest->getSelectionText(JQHighlightToken(999)), "");
  EXPECT_FALSE(latest->getNoteText(JQHighlightToken(999)));

  // A closed connection, or a delegate that went away, hears nothing more.
  one->closeConnection();
  second.reset();
  highlight(10, 13, "The");
  EXPECT_EQ(first->collections.size(), expected.size());
}

TEST_F(AnnotationTest, HighlighterMergeAndDeletionRepublishOpenBooks)
{
  auto journal = std::make_shared<HighlightJournal>();
  const auto connection = book->observeHighlights({}, journal);
  runTurns();
  highlight(36, 46, "flat rocks", 0);
  highlight(19, 23, "came", 1);
  const auto main = highlighters[0];
  const auto review = highlighters[1];

  review->mergeInto(main);
  auto latest = journal->collections.back();
  for (const auto& token : latest->tokens()) {
    if (!latest->isSubscribed(token)) {
      EXPECT_EQ(latest->getHighlighter(token)->getGUID(), main->getGUID()) << latest->getSelectionText(token);
    }
  }
  EXPECT_EQ(currentHighlighters().size(), 2u);

  // Merging into someone else's highlighter, or deleting it, does nothing.
  main->mergeInto(highlighters[2]);
  highlighters[2]->deleteHighlighter();
  EXPECT_EQ(currentHighlighters().size(), 2u);

  main->deleteHighlighter();
  latest = journal->collections.back();
  EXPECT_EQ(describe(*latest), (std::vector<std::string>{"tide[Ana's] by Ana"})) << "its highlights went with it";
  const auto remaining = currentHighlighters();
  ASSERT_EQ(remaining.size(), 1u);
  EXPECT_TRUE(remaining[0]->isSubscribed());
}

TEST_F(AnnotationTest, DeletingTheActiveHighlighterActivatesTheFirstRemaining)
{
  LexivaneUserService().createHighlighter("Third", JQHighlighterColorEnum{2}, false);
  highlighters = currentHighlighters();
  highlighters[0]->deleteHighlighter();
  const auto after = currentHighlighters();
  ASSERT_EQ(after[0]->getLabel(), "Review");
  EXPECT_TRUE(after[0]->isActive());
  EXPECT_FALSE(after[1]->isActive());
}

TEST_F(AnnotationTest, HighlightsSurviveANewSessionAndMoveWithTheirTextWhenTheChapterChanged)
{
  const auto flat = highlight(36, 46, "flat rocks");
  openSession();
  signInAs("robin");
  book = std::static_pointer_cast<JQBook>(bookNamed("978-1"));
  auto journal = std::make_shared<HighlightJournal>();
  auto connection = book->observeHighlights({}, journal);
  runTurns();
  ASSERT_EQ(describe(*journal->collections.back()), (std::vector<std::string>{"tide[Ana's] by Ana", "flat rocks"}));

  // A new edition puts a line before it: read, the highlight finds its text again.
  TestEpub changed;
  changed.chapterBody = "<p>A line.</p><p>The tide came in over the flat rocks.</p>";
  setBook("978-1", changed);
  for (auto& entry : fixture.service["books"])
    if (entry["id"] == "978-1")
      entry["version"] = "2";
  changeService();
  awaitTask(library.refresh(nullptr));
  awaitTask(book->download(nullptr));
  const auto text = awaitTask(book->loadText());
  const auto latest = journal->collections.back();
  const auto moved = latest->getBookLocation(JQHighlightToken(flat));
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->offset(), 36 + 8);
  EXPECT_EQ(text->chapters[1]->textBetween(moved->offset(), moved->offset() + 10), "flat rocks");
  EXPECT_EQ(latest->getBookLocation(latest->tokens()[0])->offset(), 14 + 8) << "the shared one moved too";

  // Text that is gone, or too far away, leaves the highlight where it was.
  const auto lost = highlight(11, 20, "not in the book");
  changed.chapterBody = std::string("<p>") + std::string(2500, 'x') + "</p><p>The tide came in over the flat rocks.</p>";
  setBook("978-1", changed);
  for (auto& entry : fixture.service["books"])
    if (entry["id"] == "978-1")
      entry["version"] = "3";
  changeService();
  awaitTask(library.refresh(nullptr));
  awaitTask(book->download(nullptr));
  awaitTask(book->loadText());
  const auto last = book->observeHighlights({}, journal);
  runTurns();
  EXPECT_EQ(journal->collections.back()->getBookLocation(JQHighlightToken(flat))->offset(), 44);
  EXPECT_EQ(journal->collections.back()->getBookLocation(JQHighlightToken(lost))->offset(), 11);
}

TEST(BookmarkCollectionSort, NewestFirstKeepsReadingOrderAmongEqualsAndPutsUnknownTokensLast)
{
  // Ids out of order, two bookmarks marked at the same moment, a repeated id.
  const JQBookmarkCollection collection(
      "978-1", 0,
      {{7, JQBookLocation("978-1", 0, "a", 0), "1", Date(100)},
       {3, JQBookLocation("978-1", 0, "a", 10), "1", Date(300)},
       {9, JQBookLocation("978-1", 1, "b", 0), "2", Date(100)},
       {5, JQBookLocation("978-1", 2, "c", 0), "3", Date(200)},
       {3, JQBookLocation("978-1", 3, "d", 0), "4", Date(900)}},
      {});
  const std::vector<JQBookmarkToken> given{JQBookmarkToken(42), JQBookmarkToken(9), JQBookmarkToken(5),
                                           JQBookmarkToken(7), JQBookmarkToken(3), JQBookmarkToken(41)};
  const auto ids = [](const std::vector<JQBookmarkToken>& tokens) {
    std::vector<std::int32_t> out;
    for (const auto& token : tokens)
      out.push_back(token.id());
    return out;
  };
  EXPECT_EQ(ids(collection.sort(0, given)), (std::vector<std::int32_t>{7, 3, 9, 5, 42, 41}));
  EXPECT_EQ(ids(collection.sort(1, given)), (std::vector<std::int32_t>{3, 5, 7, 9, 42, 41}));
  // A repeated id answers for its first record.
  EXPECT_EQ(collection.getBookLocation(JQBookmarkToken(3))->offset(), 10);
  EXPECT_EQ(collection.getMarkedDate(JQBookmarkToken(9))->timeIntervalSince1970(), 100);
  EXPECT_FALSE(collection.getBookLocation(JQBookmarkToken(42)));
}

TEST(HighlightGrouping, HighlightsGoToTheLastEntryAtOrBeforeThem)
{
  const auto at = [](std::int32_t spine, std::int64_t offset) { return JQBookLocation("b", spine, "x", offset); };
  // Entries in the given order: chapter 1, section 1.1 (same place as a later entry),
  // an unlocated entry, chapter 2.
  const std::vector<std::optional<JQBookLocation>> entries = {at(1, 0), at(1, 100), std::nullopt, at(2, 0), at(1, 100)};
  const std::vector<JQBookLocation> items = {at(0, 5), at(1, 0), at(1, 99), at(1, 100), at(1, 500), at(2, 0), at(3, 1)};
  const auto groups = Grouping::byLocation(entries, items);
  const std::vector<std::vector<std::size_t>> expected = {{0, 1, 2}, {}, {}, {5, 6}, {3, 4}};
  EXPECT_EQ(groups, expected);
  EXPECT_TRUE(Grouping::byLocation({}, items).empty());
  EXPECT_EQ(Grouping::byLocation({std::nullopt}, items), (std::vector<std::vector<std::size_t>>{{0, 1, 2, 3, 4, 5, 6}}))
      << "without any located entry, everything goes to the first";
}

std::shared_ptr<JQTableOfContentsCollection> threeChapters()
{
  auto navigation = std::make_shared<BookNavigation>();
  for (std::int32_t spine = 1; spine <= 3; ++spine) {
    BookNavigation::Entry entry;
    entry.title = "Chapter " + std::to_string(spine);
    entry.location = JQBookLocation("b", spine, "c" + std::to_string(spine), 0);
    navigation->entries.push_back(entry);
    navigation->topLevel.push_back(spine);
  }
  navigation->hasTableOfContents = true;
  return std::make_shared<JQTableOfContentsCollection>(navigation, nullptr);
}

std::vector<std::pair<JQHighlightToken, JQBookLocation>> highlightsIn(std::vector<std::int32_t> spines)
{
  std::vector<std::pair<JQHighlightToken, JQBookLocation>> list;
  for (std::size_t i = 0; i < spines.size(); ++i)
    list.emplace_back(JQHighlightToken(static_cast<std::int32_t>(i) + 1),
                      JQBookLocation("b", spines[i], "c", static_cast<std::int64_t>(i)));
  return list;
}

TEST(HighlightSorter, GroupsOnAWorkerAndACancelledSortGivesWayToItsReplacement)
{
  const auto toc = threeChapters();
  const JQHighlightCollectionSorter sorter(highlightsIn({1, 1, 3}));
  const auto groups = awaitTask(sorter.groupAll(toc, toc->tokens(0)));
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].highlightTokens, (std::vector{JQHighlightToken(1), JQHighlightToken(2)}));
  EXPECT_TRUE(groups[1].highlightTokens.empty());
  EXPECT_EQ(groups[2].tocToken, JQTableOfContentsToken(3));
  EXPECT_EQ(groups[2].highlightTokens, std::vector{JQHighlightToken(3)});

  // Held by the test hook: the first sort is cancelled while it waits, the second wins.
  JQHighlightCollectionSorter::setResultDelayForTesting(5);
  auto first = spawn([&]() -> Task<std::vector<JQTableOfContentsHighlightGroup>> {
    co_return co_await sorter.groupAll(toc, toc->tokens(0));
  });
  VirtualScheduler::current().advance(1);
  first.cancel();
  const JQHighlightCollectionSorter replacement(highlightsIn({2}));
  const auto second = awaitTask(replacement.groupAll(toc, toc->tokens(0)));
  EXPECT_THROW(first.result(), CancellationError);
  EXPECT_EQ(second[1].highlightTokens, std::vector{JQHighlightToken(1)});
}

TEST_F(AnnotationTest, OneUserBookmarkPerPageDeliveredToObserversAndDeletedThroughThem)
{
  auto journal = std::make_shared<BookmarkJournal>();
  const auto connection = book->observeUserBookmarks({}, journal);
  runTurns();
  ASSERT_EQ(journal->collections.size(), 1u);
  EXPECT_TRUE(journal->collections[0]->tokens().empty());

  // The book has no located page labels: pages of the layout decide.
  book->addUserBookmark(at(12));
  VirtualScheduler::current().advance(10);
  book->addUserBookmark(at(40)) ;
  book->addUserBookmark(at(0, 2));
  VirtualScheduler::current().advance(10);
  book->addUserBookmark(at(AnnotationStore::charactersPerPage + 1));
  ASSERT_EQ(journal->collections.size(), 4u) << "the second one on the first page was refused";
  const auto latest = journal->collections.back();
  const auto tokens = latest->tokens();
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(latest->getBookLocation(tokens[0])->offset(), 12);
  EXPECT_EQ(latest->getBookLocation(tokens[2])->spineIndex(), 2);
  const auto newest = latest->sort(1, tokens);
  EXPECT_EQ(latest->getBookLocation(newest[0])->offset(), AnnotationStore::charactersPerPage + 1);
  EXPECT_EQ(latest->sort(0, newest), tokens);

  latest->deleteBookmark(tokens[0]);
  EXPECT_EQ(journal->collections.back()->tokens().size(), 2u);
  book->addUserBookmark(at(40));
  EXPECT_EQ(journal->collections.back()->tokens().size(), 3u) << "the page is free again";

  // Other kinds are observed apart.
  auto automatic = std::make_shared<BookmarkJournal>();
  const auto other = book->observeAutomaticBookmarks({}, automatic);
  runTurns();
  EXPECT_TRUE(automatic->collections.back()->tokens().empty());

  // Signing out empties what the observers see; signing in again brings it back.
  awaitTask(LexivaneUserService().signOut());
  EXPECT_TRUE(journal->collections.back()->tokens().empty());
  signInAs("robin");
  EXPECT_EQ(journal->collections.back()->tokens().size(), 3u);
}

// On a full disk each change the person makes is refused whole: nothing shows that was
// not kept, and each refusal is told with what failed and why.
TEST_F(AnnotationTest, ChangesAFullDiskRefusesAreToldAndShowNothing)
{
  FullDisk disk;
  openSession();
  signInAndRefresh();
  book = std::static_pointer_cast<JQBook>(bookNamed("978-1"));
  highlighters = currentHighlighters();
  std::vector<std::string> told;
  center.addObserver(JQStorageEventsMonitor::WriteDidFailNotification, nullptr, [&](const Notification& note) {
    const auto* failure = std::any_cast<JQWriteFailureRecord>(&note.object);
    told.push_back(failure ? failure->what + " " + failure->reason : "no record");
  });
  const auto flat = highlight(36, 46, "flat rocks");
  const auto page = AnnotationStore::charactersPerPage;
  ASSERT_TRUE(book->addUserBookmark(at(12), 0, page));
  auto highlightsSeen = std::make_shared<HighlightJournal>();
  auto bookmarksSeen = std::make_shared<BookmarkJournal>();
  const auto highlightsConnection = book->observeHighlights({}, highlightsSeen);
  const auto bookmarksConnection = book->observeUserBookmarks({}, bookmarksSeen);
  runTurns();
  const auto shownHighlights = describe(*highlightsSeen->collections.back());
  const auto shownBookmarks = bookmarksSeen->collections.back()->tokens();
  const auto published = highlightsSeen->collections.size() + bookmarksSeen->collections.size();

  disk.fill();
  EXPECT_FALSE(book->addHighlight(JQBookTextRange(at(19), at(23), 0), "came", highlighters[0]));
  EXPECT_FALSE(book->addUserBookmark(at(page + 1), page, 2 * page));
  const auto snapshot = highlightsSeen->collections.back();
  EXPECT_FALSE(snapshot->setNoteText(JQHighlightToken(flat), "Look closer"));
  snapshot->deleteHighlight(JQHighlightToken(flat));
  snapshot->setHighlighter(JQHighlightToken(flat), highlighters[1]);
  EXPECT_FALSE(bookmarksSeen->collections.back()->deleteBookmark(shownBookmarks[0]));
  book->setLastReadLocation(at(30));
  highlighters[1]->makeActive();
  runTurns();
  EXPECT_EQ(told, (std::vector<std::string>{"The highlight could not be saved. The disk is full.",
                                            "The bookmark could not be saved. The disk is full.",
                                            "The note could not be saved. The disk is full.",
                                            "The highlight could not be deleted. The disk is full.",
                                            "The highlight could not be changed. The disk is full.",
                                            "The bookmark could not be deleted. The disk is full.",
                                            "The reading position could not be saved. The disk is full.",
                                            "The highlighter could not be chosen. The disk is full."}));
  EXPECT_EQ(highlightsSeen->collections.size() + bookmarksSeen->collections.size(), published) << "nothing republished";
  EXPECT_EQ(describe(*highlightsSeen->collections.back()), shownHighlights);
  EXPECT_EQ(bookmarksSeen->collections.back()->tokens(), shownBookmarks);
  EXPECT_TRUE(currentHighlighters()[0]->isActive());
  EXPECT_FALSE(book->lastReadLocation());

  disk.empty();
  EXPECT_TRUE(book->addUserBookmark(at(page + 1), page, 2 * page)) << "room again";
  EXPECT_TRUE(snapshot->setNoteText(JQHighlightToken(flat), "Look closer"));
}

TEST(BookmarkPages, TheSameLabelIsTheSamePage)
{
  // Labels decide where there are labels, whatever the offsets.
  DemoServiceFixture fixture;
  auto session = fixture.createSession();
  awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken("robin"), nullptr));
  const auto& store = session->annotations();
  EXPECT_TRUE(store->addBookmark(JQBookLocation("978-1", 1, "ch1", 0), AnnotationStore::user, "7"));
  EXPECT_FALSE(store->addBookmark(JQBookLocation("978-1", 3, "ch3", 9000), AnnotationStore::user, "7"));
  EXPECT_TRUE(store->addBookmark(JQBookLocation("978-1", 1, "ch1", 1), AnnotationStore::user, "8"));
  EXPECT_TRUE(store->addBookmark(JQBookLocation("978-2", 1, "ch1", 0), AnnotationStore::user, "7")) << "another book";
  // The automatic bookmark is the last position: one per book.
  EXPECT_TRUE(store->addBookmark(JQBookLocation("978-1", 1, "ch1", 5), AnnotationStore::automatic, ""));
  EXPECT_TRUE(store->addBookmark(JQBookLocation("978-1", 2, "ch2", 5), AnnotationStore::automatic, ""));
  const auto automatic = store->bookmarks("978-1", AnnotationStore::automatic, {"cover", "ch1", "ch2"});
  ASSERT_EQ(automatic->tokens().size(), 1u);
  EXPECT_EQ(automatic->getBookLocation(automatic->tokens()[0])->getCFI(), "epubcfi(/6/6[ch2]!/4:5)");
  // Signed out: nothing to add to.
  awaitTask(LexivaneUserService().signOut());
  EXPECT_FALSE(store->addBookmark(JQBookLocation("978-1", 1, "ch1", 4000), AnnotationStore::user, "9"));
  EXPECT_TRUE(store->bookmarks("978-1", AnnotationStore::user, {})->tokens().empty());
}

} // namespace
