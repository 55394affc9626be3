// The workbook's frame, its bookmark row and the bookmarks tab's empty and unavailable
// states, each alone in a window.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"
#include "core/mac/controllers/Reader/Workbook/BookmarkItemCellView.h"
#include "core/mac/controllers/Reader/Workbook/BookmarksNullViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookBookmarksViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookScenes.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookViewController.h"
#include "core/mac/coordinators/Reader/WorkbookCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/SingleStringViewController.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/BookmarksViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <gtest/gtest.h>

namespace {

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

struct Scenes {
  Scenes()
  {
    registerUIKitScenes();
    registerWorkbookScenes();
  }
};

std::shared_ptr<NSWindow> windowWith(const std::shared_ptr<NSView>& view, NSSize size = {360, 600})
{
  auto window = make<NSWindow>(NSRect{{0, 0}, size});
  view->setFrame({{0, 0}, size});
  window->contentView()->addSubview(view);
  window->makeKeyAndOrderFront({});
  window->layoutIfNeeded();
  return window;
}

// A row in a window of its own, configured with counting callbacks.
struct Row {
  Row()
  {
    window = windowWith(row, {320, BookmarkItemCellView::rowHeight});
    configure("Chapter One", "12", false);
  }
  void configure(const std::string& title, const std::string& page, bool current)
  {
    row->configure(
        title, {}, page, true, current, [this] { ++actions; }, [this] { ++deletes; }, [this] { ++tabs; },
        [this] { ++backtabs; }, nullptr);
    window->layoutIfNeeded();
  }
  std::shared_ptr<BookmarkItemCellView> row = BookmarkItemCellView::makeWithViews();
  std::shared_ptr<NSWindow> window;
  int actions = 0, deletes = 0, tabs = 0, backtabs = 0;
};

std::shared_ptr<BookViewModel> mockBook(bool sideLoaded)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-9";
  fields.title = "Mock";
  auto book = std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(fields));
  book->_isSideLoaded = sideLoaded;
  return std::make_shared<BookViewModel>(book);
}

} // namespace

TEST(WorkbookViewController, RunsItsIndicatorUntilItShowsAChildAndNamesItsCloseButton)
{
  Scenes scenes;
  const auto panel = instantiateControllerOrFail<WorkbookViewController>(*make<NSStoryboard>("Workbook"));
  panel->loadViewIfNeeded();
  EXPECT_FALSE(panel->progressView()->isHidden());
  EXPECT_TRUE(panel->contentView()->subviews().empty());
  EXPECT_EQ(panel->borderView()->cornerRadius(), 8);
  EXPECT_EQ(panel->borderView()->shadowRadius(), 6);

  int first = 0, second = 0;
  panel->configure(NSAttributedString("Workbook"), [&] { ++first; });
  panel->configure(NSAttributedString("Workbook"), [&] { ++second; });
  EXPECT_EQ(panel->closePanelButton()->accessibilityLabel(), "Close Workbook Panel");
  EXPECT_EQ(panel->headerLabel()->accessibilityLabel(), "Workbook");
  EXPECT_EQ(panel->headerLabel()->accessibilityRole(), "heading level 1");
  panel->closePanelButton()->firePressed();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1) << "one subscription, to the latest callback";

  const auto child = make<NSViewController>(NSCoder{});
  child->setView(make<BasicView>(NSRect{0, 0, 100, 100}));
  panel->show(child);
  EXPECT_EQ(panel->currentPresentedViewController(), child);
  EXPECT_EQ(child->parent(), panel);

  panel->focusCloseButtonSoon();
  advance(1.5);
  SUCCEED() << "without a window nothing is focused";
}

TEST(BookmarkItemCellView, AReusedRowReactsOncePerClickAndToTabOnlyThroughItsCallback)
{
  Row row;
  row.configure("Chapter Two", "13", false);
  row.row->titleButton()->firePressed();
  row.row->deleteButton()->firePressed();
  EXPECT_EQ(row.actions, 1);
  EXPECT_EQ(row.deletes, 1);
  EXPECT_EQ(row.row->theView()->trackingAreas().size(), 1u) << "one tracking area after two configures";
  EXPECT_TRUE(row.row->theView()->overrideTabHandling());
  row.row->theView()->publishKey(48, false);
  row.row->theView()->publishKey(48, true);
  EXPECT_EQ(row.tabs, 1);
  EXPECT_EQ(row.backtabs, 1);
}

TEST(BookmarkItemCellView, TheMarkAndTheTitleButtonsLabelsFollowTheCurrentPage)
{
  Row row;
  row.configure("Tides", "12", true);
  const auto& cell = *row.row;
  EXPECT_FALSE(cell.currentPageLine()->isHidden());
  EXPECT_EQ(cell.titleButton()->accessibilityLabel(), "Currently on Page 12, Tides");
  EXPECT_EQ(cell.titleButton()->toolTip(), std::optional<std::string>("Go to Page 12, Tides"));
  EXPECT_EQ(cell.deleteButton()->accessibilityLabel(), "Delete Tides bookmark");
  EXPECT_EQ(cell.pageLabel()->toolTip(), std::optional<std::string>("Page 12"));
  row.row->clearCurrentPage();
  EXPECT_TRUE(cell.currentPageLine()->isHidden());
  EXPECT_EQ(cell.titleButton()->accessibilityLabel(), "Go to Page 12, Tides");
  row.row->showAsCurrentPage();
  EXPECT_EQ(cell.titleButton()->accessibilityLabel(), "Currently on Page 12, Tides");
}

TEST(BookmarkItemCellView, TheTitleIsAtLeastTwentyHighAndAtMostTwoLines)
{
  Row row;
  const auto height = [&] { return row.row->titleButtonHeightConstraint()->constant(); };
  row.configure("A", "1", false);
  EXPECT_EQ(height(), 20);
  row.configure(std::string(400, 'w') + " words " + std::string(400, 'm'), "1", false);
  const CGFloat twoLines = row.row->titleButton()->heightForTitle(2);
  EXPECT_EQ(height(), std::max<CGFloat>(20, twoLines));
  EXPECT_LT(height(), row.row->titleButton()->heightForTitle(10)) << "a long title is cut at two lines";
}

TEST(BookmarkItemCellView, HoverAndFocusShowTheDeleteIconAndTheRowBackground)
{
  Row row;
  auto& cell = *row.row;
  EXPECT_EQ(cell.deleteButton()->image(), nullptr) << "at rest no icon";
  cell.setRowHovered(true);
  EXPECT_EQ(cell.deleteButton()->image(), cell.deleteImage());
  EXPECT_EQ(cell.theView()->backgroundColor(), paletteHoverBackgroundColor());
  cell.setDeleteHovered(true);
  EXPECT_EQ(cell.deleteButton()->image(), cell.hovereddeleteImage());
  EXPECT_EQ(cell.theView()->backgroundColor(), paletteAllOnes());
  cell.setRowHovered(false);
  EXPECT_EQ(cell.deleteButton()->image(), nullptr);

  // The row's view takes the focus where the table gives it to the row itself.
  cell.theView()->setAcceptsFirst(true);
  for (const bool access : {false, true}) {
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(access);
    row.window->makeFirstResponder(cell.theView());
    EXPECT_EQ(cell.deleteButton()->image(), cell.deleteImage()) << "the icon shows on focus either way";
    EXPECT_EQ(cell.theView()->layer()->borderWidth(), access ? 3 : 0) << "the focus border only with access";
    row.window->makeFirstResponder(nullptr);
  }
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}

TEST(BookmarkItemCellView, TheDeleteIconsAreRedrawnAtTheNextLayerUpdate)
{
  Row row;
  const auto before = row.row->deleteImage();
  row.row->updateLayer();
  EXPECT_NE(row.row->deleteImage(), before);
  EXPECT_EQ(row.row->deleteImage()->size(), (NSSize{34, 34}));
}

TEST(BookmarksNullViewController, ShowsItsHeadingAsAHeadingAndItsPicturesWithoutARole)
{
  Scenes scenes;
  const auto screen = instantiateControllerOrFail<BookmarksNullViewController>(*make<NSStoryboard>("Workbook"));
  screen->loadViewIfNeeded();
  EXPECT_EQ(screen->headerTextField()->stringValue(), "Quickly jump back to your most important pages!");
  EXPECT_EQ(screen->headerTextField()->accessibilityLabel(), screen->headerTextField()->stringValue());
  EXPECT_EQ(screen->headerTextField()->accessibilityRole(), "heading level 1");
  EXPECT_EQ(screen->instructionsTextField()->accessibilityRole(), NSTextField::wrappingLabelWithString("")->accessibilityRole());
  for (const auto& image : {screen->visitedImageView(), screen->termsImageView(), screen->questionsImageView(),
                            screen->whateverImageView()}) {
    EXPECT_EQ(image->accessibilityRole(), "");
    EXPECT_TRUE(image->image());
  }
  EXPECT_EQ(screen->whateverTextField()->stringValue(), "Whatever you want!");
}

TEST(WorkbookBookmarksViewController, ABookThatCannotCarryBookmarksGetsTheMessageAndNoAddButton)
{
  Scenes scenes;
  const struct {
    bool hasBook;
    bool sideLoaded;
    bool hasBookmarks;
    const char* state;
  } cases[] = {
      {false, false, true, "unavailable"},
      {true, true, true, "unavailable"},
      {true, false, false, "empty"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.state);
    const auto tab = instantiateControllerOrFail<WorkbookBookmarksViewController>(*make<NSStoryboard>("Workbook"));
    tab->loadViewIfNeeded();
    const auto book = mockBook(each.sideLoaded);
    const auto bookmarks = each.hasBookmarks ? make<BookmarksViewModel>(book->book()) : nullptr;
    tab->populate(bookmarks, each.hasBook ? book : nullptr, nullptr, nullptr);
    EXPECT_FALSE(tab->nullView()->isHidden());
    EXPECT_TRUE(tab->scrollView()->isHidden());
    ASSERT_EQ(tab->nullView()->subviews().size(), 1u);
    if (std::string(each.state) == "unavailable") {
      EXPECT_TRUE(tab->headerButton()->isHidden());
      EXPECT_EQ(tab->nullView()->subviews().front(), tab->singleStringVC()->view());
      EXPECT_EQ(tab->singleStringVC()->theStringTextField()->stringValue(), "Bookmarks are unavailable for this book.");
    } else {
      EXPECT_FALSE(tab->headerButton()->isHidden());
      EXPECT_EQ(tab->nullView()->subviews().front(), tab->bookmarksNullVC()->view());
    }
  }
}

TEST(WorkbookCoordinator, WithoutAViewerNothingIsBookmarkedAndWithoutAReaderNoTabIsFilled)
{
  Scenes scenes;
  const auto coordinator = WorkbookCoordinator::make({});
  EXPECT_FALSE(coordinator->bookmarkCurrentPage());
  EXPECT_FALSE(coordinator->isFastHighlightingOn());
  coordinator->showReaderPreferences();
  EXPECT_EQ(coordinator->workbookViewController()->currentPresentedViewController(),
            coordinator->searchNullScreenVC())
      << "the intro screen stays without tabs";
  EXPECT_FALSE(coordinator->workbookViewController()->progressView()->isHidden());
  advance(5);
}
