// Walking the library search by keyboard: the search field, the tab bar, the title
// grid, the Book Content rows and the side panel.
#include "LibrarySearchRun.h" // LEXISHELF_RESOURCES_DIR: the demo service

#include "core/mac/controllers/Home Redesign/Search/ContentMatchHeaderCellView.h"
#include "core/mac/controllers/Home Redesign/Search/LibraryContentMatchItem.h"
#include "core/mac/controllers/Home Redesign/Search/LibraryContentResultsViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultTabViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsContainerViewController.h"
#include "core/mac/controllers/Home Redesign/Search/SearchPanelViewController.h"
#include "core/mac/controllers/Home Redesign/Search/TitleResultsViewController.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithTwoImages.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSSearchFieldCell.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"

#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/buttons/ButtonWithTwoImages.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"

#include <gtest/gtest.h>

using namespace librarysearch;

namespace {

std::shared_ptr<NSWindow> libraryWindow() { return WindowController::shared()->NSWindowController::window(); }

void press(std::uint16_t code, bool shift = false)
{
  const auto window = libraryWindow();
  const char* text = code == NSKeyCode::space ? " " : code == NSKeyCode::tab ? "\t" : "";
  window->sendEvent(NSEvent::keyEvent(NSEventType::keyDown, shift ? NSEventModifierFlags::shift : NSEventModifierFlags{},
                                      0, window, text, text, false, code));
  window->sendEvent(NSEvent::keyEvent(NSEventType::keyUp, shift ? NSEventModifierFlags::shift : NSEventModifierFlags{},
                                      0, window, text, text, false, code));
  advance(0);
}

NSResponder* focused() { return libraryWindow()->firstResponder().get(); }

bool resultsShown()
{
  return Robin::page()->currentSubViewController().get() == &Robin::search()->resultsContainerViewController() &&
         Robin::page()->overlayView()->isHidden();
}

// The columns of the field's text area that hold ink: pixels away from the area's own
// background, which its right end shows.
std::pair<int, int> inkedColumns(BasicSearchField& field)
{
  field.layoutSubtreeIfNeeded();
  const auto picture = FrameCapture::of(field);
  const NSRect text = field.searchFieldCell()->titleRect(field.bounds());
  const int top = int(text.minY()) + 1;
  const int bottom = int(text.maxY()) - 1;
  const auto ground = picture.pixel(int(text.maxX()) - 2, int(text.midY()));
  int first = -1;
  int last = -1;
  for (int x = int(text.minX()); x < int(text.maxX()) - 4; ++x)
    for (int y = top; y < bottom; ++y) {
      const auto ink = picture.pixel(x, y);
      if (std::abs(ink.red - ground.red) + std::abs(ink.green - ground.green) + std::abs(ink.blue - ground.blue) > 0.6) {
        if (first < 0)
          first = x;
        last = x;
        break;
      }
    }
  return {first, last};
}

} // namespace

TEST(LibrarySearchKeyboard, TheQueryStaysShownInTheFieldWhenTheFocusLeavesIt)
{
  Robin robin;
  advance(1.0);
  const auto field = Robin::box()->searchField();
  for (const char c : std::string("tide"))
    TestEvents::keyDown(*libraryWindow(), 0, {}, false, std::string(1, c));
  press(NSKeyCode::returnKey);
  ASSERT_TRUE(waitFor(resultsShown));
  advance(2.5);
  const auto& tabs = Robin::search()->resultsContainerViewController().tabs();
  ASSERT_EQ(tabs.size(), 2u);
  libraryWindow()->makeFirstResponder(tabs[0]->button());
  ASSERT_FALSE(field->currentEditor()) << "the field no longer edits";
  EXPECT_EQ(field->stringValue(), "tide");

  // The cell draws the query itself now, at the width the field's font gives it.
  const auto [first, last] = inkedColumns(*field);
  ASSERT_GE(first, 0) << "the field shows no text";
  const CGFloat width = NSAttributedString("tide", {{NSAttributedString::Key::font, field->font()}}).size().width;
  EXPECT_NEAR(last - first + 1, width, 4) << "the query's width, not another text's";
  robin.harness.quit();
}

TEST(LibrarySearchKeyboard, FromTheFieldThroughTheTabBarAndTheGridAndOut)
{
  Robin robin;
  advance(1.0);
  const auto field = Robin::box()->searchField();
  const auto responder = libraryWindow()->firstResponder();
  EXPECT_TRUE(responder.get() == field.get() || (field->currentEditor() && responder == field->currentEditor()))
      << "the page starts in its field";

  Robin::submit("e");
  ASSERT_TRUE(waitFor(resultsShown));
  const auto& tabs = Robin::search()->resultsContainerViewController().tabs();
  ASSERT_EQ(tabs.size(), 2u);
  libraryWindow()->makeFirstResponder(tabs[1]->button());
  press(NSKeyCode::space);
  advance(2.5);
  EXPECT_EQ(focused(), static_cast<NSResponder*>(tabs[1]->button().get())) << "Space keeps the focus on the tab";
  EXPECT_EQ(Robin::search()->resultsContainerViewController().currentPresentedViewController().get(),
            &Robin::search()->libraryContentResultsViewController());

  tabs[0]->button()->performClick({});
  advance(2.5);
  auto& titles = Robin::search()->titleResultsViewController();
  const auto grid = titles.titlesResultsCollectionView();
  ASSERT_GE(titles.titleMatches().size(), 2u);
  // Past the last card: the focus leaves the results after the page's scroller.
  libraryWindow()->makeFirstResponder(grid);
  grid->unhandledTab().send(true);
  EXPECT_NE(focused(), static_cast<NSResponder*>(grid.get()));
  // Before the first card: the key view before the grid.
  libraryWindow()->makeFirstResponder(grid);
  grid->unhandledTab().send(false);
  EXPECT_NE(focused(), static_cast<NSResponder*>(grid.get()));
  robin.harness.quit();
}

TEST(LibrarySearchKeyboard, BookContentRowsAndThePanel)
{
  Robin robin;
  Robin::submit("tide", true);
  ASSERT_TRUE(waitFor(resultsShown));
  auto& content = Robin::search()->libraryContentResultsViewController();
  const auto row = std::dynamic_pointer_cast<LibraryContentMatchItem>(content.contentResultsTableView()->view(0, 0, true));
  ASSERT_TRUE(row);
  // Shift-Tab from the cover leaves the list backwards.
  libraryWindow()->makeFirstResponder(row->coverButton());
  press(NSKeyCode::tab, true);
  EXPECT_NE(focused(), static_cast<NSResponder*>(row->coverButton().get()));

  row->showResultsButton()->performClick({});
  advance(1.0);
  const auto panel = Robin::library()->containerCoordinator->searchPanelViewController;
  ASSERT_TRUE(panel);
  std::shared_ptr<ContentMatchHeaderCellView> header;
  for (long index = 0; index < panel->outlineView()->numberOfRows() && !header; ++index)
    header = std::dynamic_pointer_cast<ContentMatchHeaderCellView>(panel->outlineView()->view(0, index, false));
  ASSERT_TRUE(header);
  EXPECT_EQ(focused(), static_cast<NSResponder*>(header->bookCover().get())) << "the panel starts on the cover";
  EXPECT_EQ(header->bookCoverView()->borderWidth(), 3) << "with its ring";

  libraryWindow()->makeFirstResponder(header->closeViewButton());
  press(NSKeyCode::tab, true);
  EXPECT_EQ(focused(), static_cast<NSResponder*>(header->bookCover().get())) << "Shift-Tab from close goes back";

  press(NSKeyCode::escape);
  EXPECT_FALSE(Robin::library()->infoPanelShowing.value()) << "Escape closes the panel";
  advance(1.5);
  EXPECT_EQ(focused(), static_cast<NSResponder*>(row->showResultsButton().get())) << "the focus goes back";
  robin.harness.quit();
}
