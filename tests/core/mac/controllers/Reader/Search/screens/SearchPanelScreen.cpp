// The reader's Search panel as a reader sees it, light and dark, in a run of the whole
// application on the demo book: the intro, the recent searches, five type-ahead rows
// with the pointer over one, the same rows after Tab and two Downs, a search running,
// and the result tabs; then the library's form of the box (two show-all buttons and book
// rows) in a window of its own. Writes "search-panel-<what>-<look>.png" into the
// captures folder and "search-panel-places.txt" with the places the picture test checks
// (top-left origin, "name x y width height", in the window's picture). Run by the
// picture test under a virtual display.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"
#include "core/mac/controllers/Reader/Search/LibraryMatchViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"
#include "core/mac/controllers/Reader/Search/SearchViewController.h"
#include "core/mac/controllers/Reader/Search/TypeAheadResultViewController.h"
#include "core/mac/controllers/Reader/Search/WorkbookMatchViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/SearchTypeAheadButton.h"
#include "core/mac/ui/controllers/SingleStringViewController.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;
const std::string tidesId = "978-1";

// Where the view lies in its window's picture.
std::string place(const std::string& name, const NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

void capture(NSWindow& window, const std::string& what, bool dark)
{
  window.layoutIfNeeded();
  FrameCapture::of(window); // the layers take their colours for the appearance as they draw
  const auto file = folder / ("search-panel-" + what + (dark ? "-dark.png" : "-light.png"));
  EXPECT_TRUE(FrameCapture::of(window).savePNG(file.c_str())) << what;
}

// Advances the virtual clock in small steps until the condition holds (at most 10 s).
bool waitFor(const std::function<bool()>& condition)
{
  for (int step = 0; step < 200; ++step) {
    if (condition())
      return true;
    ApplicationRun::advance(0.05);
  }
  return condition();
}

NSPoint middleInWindow(const NSView& view)
{
  return view.convertTo(NSPoint{view.bounds().midX(), view.bounds().midY()}, nullptr);
}

TypeAheadResults bookRow(const std::shared_ptr<BookViewModel>& book, const std::string& title, const std::string& author)
{
  return TypeAheadResults{
      NSAttributedString(title, {{NSAttributedString::Key::font, NSFont::systemFont(13)},
                                 {NSAttributedString::Key::foregroundColor, paletteBrightText()}}),
      NSAttributedString(author, {{NSAttributedString::Key::font, NSFont::systemFont(12)},
                                  {NSAttributedString::Key::foregroundColor, paletteUnselectedButton()}}),
      TypeAheadResults::Book{book}};
}

} // namespace

TEST(SearchPanelScreen, TheIntroRecentsRowsSearchingTabsAndTheLibraryFormLightAndDark)
{
  std::filesystem::create_directories(folder);
  auto& settings = NSPlatformSettings::shared();
  settings.setSystemAppearanceIsDark(false);
  SignedIn app;
  {
    BookState state(tidesId);
    state.setText("heart\nlung\ntide", state.recentSearchesEntity);
  }
  library::open(library::book(tidesId, "The Book of Tides"));
  ApplicationRun::advance(1);
  const auto reader = library::reader(tidesId);
  ASSERT_TRUE(reader);
  const auto panels = reader->readerCoordinator->bookPanelsCoordinator;
  panels->setTrailingVC(TrailingPanelType::search, false, false, false);
  ApplicationRun::advance(1.5);
  const auto search = panels->searchCoordinator;
  const auto panel = search->searchViewController();
  const auto box = panel->searchBoxViewController();
  const auto window = panel->view()->window();
  ASSERT_TRUE(window);
  const auto rowButton = [&](std::size_t i) -> std::shared_ptr<NSView> {
    const auto row = std::dynamic_pointer_cast<WorkbookMatchViewController>(box->typeAheadViewControllers().at(i));
    return row ? row->resultsButton() : nullptr;
  };
  const auto press = [&](std::uint16_t key) {
    TestEvents::pressKey(*window, key);
    ApplicationRun::advance(0);
  };
  std::string places;

  for (const bool dark : {false, true}) {
    settings.setSystemAppearanceIsDark(dark);
    ApplicationRun::advance(1);

    // The intro with the box closed.
    TestEvents::leaveWindow(*window);
    box->hideRecentAndTypeAhead();
    ApplicationRun::advance(0.5);
    ASSERT_EQ(panel->currentPresentedViewController(), search->searchNullScreenVC());
    capture(*window, "intro", dark);

    // The three recent searches over the intro.
    box->showRecentSearches();
    ApplicationRun::advance(0.5);
    ASSERT_FALSE(box->recentSearchesView()->isHidden());
    capture(*window, "recents", dark);
    if (!dark)
      places += place("recents", *box->recentSearchesView());

    // "Ch" typed: five rows and "Search for Ch", the pointer over the second row.
    window->makeFirstResponder(box->searchField());
    for (char c : std::string("Ch"))
      TestEvents::keyDown(*window, 0, {}, false, std::string(1, c));
    ApplicationRun::advance(1.5);
    ASSERT_EQ(box->typeAheadItems().size(), 5u);
    ASSERT_FALSE(box->typeAheadView()->isHidden());
    TestEvents::moveMouse(*window, middleInWindow(*box->typeAheadViews()[1]));
    ApplicationRun::advance(0.5);
    ASSERT_FALSE(box->typeAheadView()->isHidden()) << "the pointer over a row keeps the list open";
    capture(*window, "rows", dark);
    if (!dark) {
      places += place("panel", *panel->theView());
      places += place("panel-card", *panel->borderView());
      places += place("list", *box->typeAheadView());
      places += place("field", *box->searchField());
      for (std::size_t i = 0; i < 5; ++i)
        places += place("row-" + std::to_string(i), *box->typeAheadViews()[i]);
      places += place("show-all", *box->showAllType1ResultsButton());
      places += place("intro-workbook", *search->searchNullScreenVC()->workbookTextField());
      places += place("intro-workbook-image", *search->searchNullScreenVC()->workbookImageView());
    }

    // Tab and two Downs: the third row holds the keyboard focus.
    press(NSKeyCode::tab);
    press(NSKeyCode::downArrow);
    press(NSKeyCode::downArrow);
    ApplicationRun::advance(0.5);
    ASSERT_EQ(std::dynamic_pointer_cast<NSView>(window->firstResponder()), rowButton(2));
    capture(*window, "focused-row", dark);

    // Escape, then Return: the search runs.
    press(NSKeyCode::escape);
    TestEvents::pressKey(*window, NSKeyCode::returnKey); // its results come at the turn's end
    ASSERT_EQ(panel->currentPresentedViewController(), search->singleStringVC());
    window->layoutIfNeeded();
    capture(*window, "searching", dark);
    if (!dark)
      places += place("searching-text", *search->singleStringVC()->theStringTextField());

    // The result tabs with their counts.
    ASSERT_TRUE(waitFor([&] { return panel->currentPresentedViewController() == search->tabbedViewController(); }));
    ApplicationRun::advance(1);
    capture(*window, "tabs", dark);
    if (!dark) {
      places += place("tab-bar", *search->tabbedViewController()->tabContainerBox());
      // The hit whose text wraps beside its page label.
      auto outline = search->contentResultsVC()->outlineView();
      for (long row = 0; row < outline->numberOfRows(); ++row) {
        auto hit = std::dynamic_pointer_cast<ContentMatchItemCellView>(outline->view(0, row, false));
        if (hit && hit->searchHit() && hit->searchHit()->text().find("twice a day") != std::string::npos)
          places += place("wrapped-hit", *hit);
      }
    }

    box->clickCancelButton();
    ApplicationRun::advance(1);
  }

  // The library's form of the box: book rows and both show-all buttons.
  for (const bool dark : {false, true}) {
    settings.setSystemAppearanceIsDark(dark);
    ApplicationRun::advance(0.5);
    const auto libraryBox = instantiateControllerOrFail<SearchBoxViewController>(*make<NSStoryboard>("Search"));
    libraryBox->loadViewIfNeeded();
    auto libraryWindow = make<NSWindow>(NSRect{0, 0, 344, 420});
    const auto ground = make<FlippedBasicView>(NSRect{0, 0, 344, 420});
    ground->setBackgroundColor(paletteAllOnes());
    libraryWindow->setContentView(ground);
    const auto boxView = libraryBox->view();
    boxView->setTranslatesAutoresizingMaskIntoConstraints(false);
    ground->addSubview(boxView);
    const auto height = boxView->heightAnchor().constraintEqualToConstant(SearchBoxViewController::collapsedHeight);
    NSLayoutConstraint::activate({boxView->topAnchor().constraintEqualTo(ground->topAnchor(), 16),
                                  boxView->leadingAnchor().constraintEqualTo(ground->leadingAnchor(), 16),
                                  boxView->trailingAnchor().constraintEqualTo(ground->trailingAnchor(), -16), height});
    libraryBox->configure(
        "Search by ISBN, title, author or publisher...", "%@ - in all titles",
        std::string("View all title search results for “%@”"), std::string("%@ - inside my books"),
        std::string("View all content search results for “%@”"), {}, {}, {},
        [height](CGFloat h) { height->setConstant(h); }, {}, {}, nullptr);
    libraryWindow->makeKeyAndOrderFront({});
    libraryBox->setSearchText("Tid");
    libraryBox->requestTypeAhead("Tid");
    libraryBox->showTypeAheadItems({bookRow(bookViewModelOf("978-1", true), "The Book of Tides", "Ada Shore"),
                                    bookRow(bookViewModelOf("978-2"), "Tide Pools of the North", "Ben Marsh")});
    ApplicationRun::advance(0.5);
    capture(*libraryWindow, "library", dark);
    if (!dark) {
      places += place("library-list", *libraryBox->typeAheadView());
      places += place("library-show-all-1", *libraryBox->showAllType1ResultsButton());
      places += place("library-show-all-2", *libraryBox->showAllType2ResultsButton());
      places += place("library-row-0", *libraryBox->typeAheadViews()[0]);
      const auto row = std::dynamic_pointer_cast<LibraryMatchViewController>(libraryBox->typeAheadViewControllers()[0]);
      ASSERT_TRUE(row);
      places += place("library-author", *row->authorLabel());
    }
    libraryWindow->close();
  }
  settings.setSystemAppearanceIsDark(false);
  std::ofstream(folder / "search-panel-places.txt") << places;
}
