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

} // namespace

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
