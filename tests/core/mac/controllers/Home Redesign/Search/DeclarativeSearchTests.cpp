// The declarative search page and header, the kit's stack and the cover loader.
#include "core/mac/controllers/Home Redesign/Search/BookCoverLoader.h"
#include "core/mac/controllers/Home Redesign/Search/SearchHeaderView.h"
#include "core/mac/controllers/Home Redesign/Search/SearchView.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/SimpleStack.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void settle() { VirtualScheduler::current().runUntilIdle(); }

template <class View>
void collect(const std::shared_ptr<NSView>& view, std::vector<std::shared_ptr<View>>& found)
{
  if (auto match = std::dynamic_pointer_cast<View>(view))
    found.push_back(match);
  for (const auto& child : view->subviews())
    collect(child, found);
}

// The texts of the page from top to bottom (the page is flipped), without the header's.
std::vector<std::string> textsBelowHeader(const std::shared_ptr<NSView>& page)
{
  std::vector<std::shared_ptr<NSTextField>> fields;
  for (const auto& child : page->subviews())
    if (child->frame().minY() >= SearchHeaderView::height)
      collect(child, fields);
  std::vector<std::string> texts;
  for (const auto& field : fields)
    texts.push_back(field->stringValue());
  return texts;
}

std::shared_ptr<NSView> made(SearchView& view)
{
  HostingContext context([] {});
  return view.makeView(context);
}

} // namespace

TEST(DeclarativeSearchPage, ShowsTheIntroUntilSearchedThenThePlaceholders)
{
  struct Case {
    bool searched;
    std::vector<std::string> titles, contents;
    std::vector<std::string> texts;
  };
  const std::vector<std::string> intro{
      "Search across all titles available to you, or dive deeper inside books in your library",
      "Search title, author, or ISBN to jump directly to a book.",
      "Search a keyword or glossary term across all the books in your library."};
  const Case cases[] = {
      {false, {}, {}, intro},
      {false, {"a"}, {"b"}, intro},
      {true, {}, {}, {"NoSearchResultsNullView"}},
      {true, {"a"}, {}, {"ResultsContainerView", "ContentResultsView", "TitleResultsView", "PartialSearchResultsNullView"}},
      {true, {}, {"b"}, {"ResultsContainerView", "ContentResultsView", "TitleResultsView", "PartialSearchResultsNullView"}},
  };
  for (const auto& c : cases) {
    SearchView view(c.titles, c.contents, c.searched);
    const auto page = made(view);
    EXPECT_EQ(textsBelowHeader(page), c.texts);
  }
  SearchView intro0({}, {}, false);
  std::vector<std::shared_ptr<BasicImageView>> images;
  collect(made(intro0), images);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->frame().size.width, 461);
  EXPECT_EQ(images[0]->frame().size.height, 278);
  EXPECT_FALSE(images[0]->isAccessibilityElement()) << "the picture is not reachable with VoiceOver";
}

TEST(DeclarativeSearchHeader, EchoesTheTextAndSaysWhatItWouldSearch)
{
  SearchHeaderView header;
  HostingContext context([] {});
  const auto band = header.makeView(context);
  std::vector<std::shared_ptr<ClosePanelSearchField>> fields;
  collect(band, fields);
  ASSERT_EQ(fields.size(), 1u);
  const auto field = fields[0];
  std::vector<std::shared_ptr<BasicTextField>> labels;
  collect(band, labels);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->stringValue(), "Entered Text (debug): \"\"");
  EXPECT_EQ(field->placeholderString(), "Search by ISBN, title, author or publisher...");
  EXPECT_EQ(field->maximumRecents(), 5);
  EXPECT_EQ(field->recentsAutosaveName(), "LibraryToolbarSearch");
  std::vector<std::pair<std::string, long>> menu;
  for (const auto& item : field->searchMenuTemplate())
    menu.emplace_back(item->isSeparatorItem() ? "-" : item->title(), item->isSeparatorItem() ? 0 : item->tag());
  EXPECT_EQ(menu, (std::vector<std::pair<std::string, long>>{
                      {"Recent Searches", 1000}, {"", 1001}, {"No Recent Searches", 1003}, {"-", 0},
                      {"Clear Recent Searches", 1002}}));

  field->setStringValue("tide");
  testing::internal::CaptureStdout();
  header.coordinator->searchFieldActionOBJ(field);
  EXPECT_EQ(header.searchText, "") << "on a later turn";
  settle();
  EXPECT_EQ(header.searchText, "tide");
  EXPECT_EQ(labels[0]->stringValue(), "Entered Text (debug): \"tide\"");
  field->setStringValue("");
  header.coordinator->searchFieldActionOBJ(field);
  settle();
  const auto printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("**** perform search"), std::string::npos) << printed;
  EXPECT_NE(printed.find("**** cancel search"), std::string::npos) << printed;
  EXPECT_EQ(labels[0]->stringValue(), "Entered Text (debug): \"\"");
}

TEST(SimpleStack, PopAnswersTheTopAndPopToRootKeepsTheBottom)
{
  SimpleStack<int> stack;
  EXPECT_EQ(stack.pop(), std::nullopt);
  EXPECT_EQ(stack.top(), std::nullopt);
  stack.popToRoot();
  EXPECT_TRUE(stack.items.empty());
  stack.push(1);
  stack.popToRoot();
  EXPECT_EQ(stack.items, std::vector{1});
  stack.push(2);
  stack.push(3);
  EXPECT_EQ(stack.top(), 3);
  EXPECT_EQ(stack.pop(), 3);
  stack.push(3);
  stack.popToRoot();
  EXPECT_EQ(stack.items, std::vector{1});
}

namespace {

// A book whose cover takes ten seconds to come.
class SlowCoverBook : public MockBook {
public:
  SlowCoverBook() : MockBook(true, nullptr) {}
  using MockBook::loadCover;
  Task<ImageResult> loadCover(std::int32_t) override
  {
    co_await Task<>::sleep(10);
    co_return nullptr;
  }
};

} // namespace

TEST(BookCoverLoader, ReleasingTheLoaderCancelsItsLoad)
{
  auto loader = std::make_unique<BookCoverLoader>(std::make_shared<SlowCoverBook>(), nullptr);
  loader->load();
  VirtualScheduler::current().advance(1);
  ASSERT_TRUE(loader->isLoading);
  ASSERT_TRUE(loader->loadTask);
  const auto running = *loader->loadTask;
  loader.reset();
  EXPECT_TRUE(running.isCancelled());
  VirtualScheduler::current().advance(20);

  BookCoverLoader idle(std::make_shared<SlowCoverBook>(), nullptr);
  EXPECT_FALSE(idle.loadTask) << "no load, nothing to cancel";
}
