#include "core/shared/viewmodels/TableOfContentsViewModel.h"

#include "DemoLibrary.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/TOCItemViewModel.h"
#include "core/shared/viewmodels/TOCSearchHitViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel2.h"
#include "core/shared/viewmodels/TableOfContentsViewModel2.h"
#include "platform/lexivane/books/JQSearchOptionEnum.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The generated book whose table of contents has 1,000 entries nested six deep: 5
// top-level entries (the title page and four parts), 125 down to the third level.
const fs::path deepBookWithNavigation = fs::path(LEXISHELF_FIXTURES_DIR) / "library/books/9791000900001.epub";
const fs::path deepBookWithNcx = fs::path(LEXISHELF_FIXTURES_DIR) / "toc/9791000900001-ncx.epub";

void settle() { VirtualScheduler::current().runUntilIdle(); }

std::vector<std::string> titles(const TableOfContentsViewModel::Items& items)
{
  std::vector<std::string> result;
  for (const auto& item : items)
    result.push_back(item->title());
  return result;
}

std::vector<std::string> titles(const TableOfContentsViewModel2::Rows& rows)
{
  std::vector<std::string> result;
  for (const auto& row : rows)
    result.push_back(row->title.value_or("") + "@" + std::to_string(row->nodeLevel.value_or(-1)));
  return result;
}

struct Loaded {
  std::string outline;
  std::vector<std::string> flat;
  std::vector<std::string> rows;
  std::size_t flatTokens = 0;
};

Loaded load(const std::shared_ptr<Book>& book)
{
  const auto first = TableOfContentsViewModel::make(book);
  const auto second = TableOfContentsViewModel2::make(book);
  settle();
  const auto root = first->_rootItem.value();
  if (!root || !second->flattenedTOC())
    return {};
  return {root->description(), titles(first->_flattenedItems.value()), titles(second->items.value()),
          second->flattenedTOC()->tokens.size()};
}

// A book whose table of contents is another book's, or a failure, counting the calls.
class ScriptedTocBook : public MockBook {
public:
  explicit ScriptedTocBook(std::shared_ptr<Book> source) : MockBook(true, nullptr), source(std::move(source)) {}

  Task<std::shared_ptr<JQTableOfContentsCollection>> loadTableOfContents(const TextRanges& ranges) override
  {
    ++calls;
    co_await Task<>::sleep(0.2);
    if (failing)
      throw LexivaneError::notFound("no contents");
    if (!source)
      co_return nullptr;
    auto loading = source->loadTableOfContents(ranges);
    co_return co_await std::move(loading);
  }

  std::shared_ptr<Book> source;
  bool failing = false;
  int calls = 0;
};

class TableOfContentsDemo : public testing::Test {
protected:
  DemoLibrary demo{LEXISHELF_RESOURCES_DIR "/demo-service"};
};

TEST_F(TableOfContentsDemo, TheNavigationAndTheNcxOfOneBookGiveTheSameTree)
{
  const auto fromNavigation = load(demo.sideLoad(deepBookWithNavigation, "deep-nav.epub"));
  const auto fromNcx = load(demo.sideLoad(deepBookWithNcx, "deep-ncx.epub"));
  ASSERT_EQ(fromNavigation.flat.size(), 125u) << "entries down to the third level";
  EXPECT_EQ(fromNavigation.flatTokens, 125u);
  EXPECT_EQ(fromNavigation.flat[0], "Title Page");
  EXPECT_EQ(fromNavigation.flat[1], "Part 1");
  EXPECT_EQ(fromNavigation.flat[2], "Chapter 1.1");
  EXPECT_EQ(fromNavigation.flat[3], "Section 1.1.1");
  EXPECT_EQ(std::ranges::count(fromNavigation.outline, '\n'), 1001) << "the root and its 1,000 entries";
  EXPECT_NE(fromNavigation.outline.find("\n\t\t\t\t\t\tDetail 1.1.1.1.1.1:\n"), std::string::npos) << "six deep";
  EXPECT_EQ(fromNavigation.rows, (std::vector<std::string>{"Title Page@1", "Part 1@1",
                                                           "Part 2@1", "Part 3@1", "Part 4@1"}));
  EXPECT_EQ(fromNcx.outline, fromNavigation.outline);
  EXPECT_EQ(fromNcx.flat, fromNavigation.flat);
  EXPECT_EQ(fromNcx.rows, fromNavigation.rows);
}

TEST_F(TableOfContentsDemo, RowsListTheChildrenOfExpandedRowsOnly)
{
  const auto model = TableOfContentsViewModel2::make(demo.sideLoad(deepBookWithNavigation, "deep.epub"));
  settle();
  ASSERT_EQ(model->state.value(), TOCState::hasValidTOC);
  const auto part1 = model->items.value()[1];
  ASSERT_EQ(part1->nodeChildren->size(), 5u);
  const auto chapter = (*part1->nodeChildren)[0];
  EXPECT_EQ(chapter->parentId, part1->id);
  EXPECT_EQ(chapter->nodeLevel, 2);
  EXPECT_EQ(part1->isExpanded.value(), false);
  EXPECT_EQ(chapter->isMarked, false);

  // A collapsed chapter under an expanded part: its sections stay hidden and collapsed.
  (*chapter->nodeChildren)[0]->isExpanded.accept(true);
  part1->isExpanded.accept(true);
  chapter->isMarked = true;
  const auto rows = model->dataHandler.visibleItems(TOCExpandedCollapsedState::expanded);
  EXPECT_EQ(titles(rows), (std::vector<std::string>{"Title Page@1", "Part 1@1",
                                                    "Chapter 1.1@2", "Chapter 1.2@2", "Chapter 1.3@2",
                                                    "Chapter 1.4@2", "Chapter 1.5@2", "Part 2@1", "Part 3@1",
                                                    "Part 4@1"}));
  EXPECT_EQ((*chapter->nodeChildren)[0]->isExpanded.value(), false);
  EXPECT_EQ(chapter->isMarked, false);

  // Expanding everything lists the whole tree, in order.
  EXPECT_EQ(model->dataHandler.visibleItems(TOCExpandedCollapsedState::none).size(), 1000u);
  EXPECT_EQ(model->dataHandler.visibleItems(TOCExpandedCollapsedState::collapsed).size(), 5u);
}

TEST_F(TableOfContentsDemo, ItemsKeepTheirChildrenAndCompareByToken)
{
  const auto model = TableOfContentsViewModel::make(demo.sideLoad(deepBookWithNavigation, "deep.epub"));
  settle();
  const auto root = model->_rootItem.value();
  ASSERT_TRUE(root);
  const auto& parts = root->children();
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(&root->children(), &parts);
  EXPECT_EQ(parts[1]->children()[0], root->children()[1]->children()[0]) << "the same objects";
  EXPECT_TRUE(parts[0]->children().empty()) << "the title page has no entries";
  EXPECT_EQ(*parts[1], TableOfContentsItemViewModel(parts[1]->collection(), parts[1]->token()));
  EXPECT_FALSE(*parts[1] == *parts[2]);
  const auto flat = model->_flattenedItems.value();
  EXPECT_EQ(*flat[1], *parts[1]) << "the flat list's entries are the tree's";
  EXPECT_TRUE(parts[1]->location());
}

TEST_F(TableOfContentsDemo, ABookNotOnTheDeviceFailsToLoadAndTheTreeTriesAgain)
{
  const auto book = demo.book("9780000000033");
  LogCapture log;
  const auto first = TableOfContentsViewModel::make(book);
  const auto second = TableOfContentsViewModel2::make(book);
  settle();
  EXPECT_FALSE(first->_rootItem.value());
  EXPECT_TRUE(first->_flattenedItems.value().empty());
  EXPECT_FALSE(first->_isLoading.value());
  EXPECT_EQ(second->state.value(), TOCState::error);
  EXPECT_FALSE(second->flattenedTOC());
  std::vector<std::string> lines;
  for (const auto& line : log.lines())
    if (line.level == "error")
      lines.push_back(line.logger.substr(line.logger.rfind('.') + 1) + " " + line.message.substr(0, 32));
  std::ranges::sort(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"error Unable to load table of contents",
                                             "general Error loading table of contents:"}));

  awaitTask(book->download(nullptr));
  awaitTask(second->loadTOCIfNeeded());
  EXPECT_EQ(second->state.value(), TOCState::hasValidTOC);
  EXPECT_FALSE(second->items.value().empty());
}

TEST_F(TableOfContentsDemo, LoadsAtOnceShareOneFrameworkCall)
{
  const auto book = std::make_shared<ScriptedTocBook>(demo.sideLoad(deepBookWithNavigation, "deep.epub"));
  book->failing = true;
  const auto model = TableOfContentsViewModel2::make(book);
  const auto waiting = spawn([](std::shared_ptr<TableOfContentsViewModel2> m) -> Task<> { co_await m->loadTOCIfNeeded(); }, model);
  settle();
  EXPECT_TRUE(waiting.isFinished());
  EXPECT_EQ(book->calls, 1) << "the load at creation and the caller share one call";
  EXPECT_EQ(model->state.value(), TOCState::error);

  book->failing = false;
  const auto again = spawn([](std::shared_ptr<TableOfContentsViewModel2> m) -> Task<> { co_await m->loadTOCIfNeeded(); }, model);
  const auto alongside = spawn([](std::shared_ptr<TableOfContentsViewModel2> m) -> Task<> { co_await m->loadTOCIfNeeded(); }, model);
  settle();
  EXPECT_EQ(book->calls, 2) << "a failed load is tried again, once for both callers";
  EXPECT_EQ(model->state.value(), TOCState::hasValidTOC);
  awaitTask(model->loadTOCIfNeeded());
  EXPECT_EQ(book->calls, 2) << "a loaded table is not loaded again";
}

TEST_F(TableOfContentsDemo, ASearchHitLocatesTheBooksLastSearchInItsText)
{
  const auto book = demo.sideLoad(deepBookWithNavigation, "deep.epub");
  awaitTask(book->search("section", JQSearchOptionEnum::content));
  const auto collection = awaitTask(book->loadTableOfContents());
  const auto token = collection->tokensForLevel(3)[3];
  TOCSearchHitViewModel hit(book, "section", collection->getBookLocation(token), "Section 1.1.1", collection, token,
                            nullptr, nullptr);
  const SearchHitViewModelProtocol::LocatedTerms expected = {{"Section", "section"}, {" 1.1.1", ""}};
  EXPECT_EQ(hit.textWithLocatedTerms(), expected);
  EXPECT_EQ(&hit.textWithLocatedTerms(), &hit.textWithLocatedTerms()) << "located once";
  EXPECT_EQ(hit.text(), "Section 1.1.1");
  EXPECT_TRUE(hit.location());
}

TEST(TableOfContentsModel, ABookWithoutContentsLeavesBothModelsEmpty)
{
  const auto book = std::make_shared<ScriptedTocBook>(nullptr);
  const auto first = TableOfContentsViewModel::make(book);
  const auto second = TableOfContentsViewModel2::make(book);
  std::vector<bool> loading;
  auto subscription = first->_isLoading.subscribe([&](bool value) { loading.push_back(value); });
  settle();
  EXPECT_EQ(loading, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(first->_rootItem.value());
  EXPECT_EQ(second->state.value(), TOCState::error);
  EXPECT_EQ(book->calls, 2) << "each model loads once";
}

} // namespace
