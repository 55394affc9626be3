// The navigation bar of a reader window in runs of the whole application, on a demo book
// with a page list and one without: the page field with "/" and the last page, turning,
// typing a page, Back to Page, the slider moving the viewer by pointer and by key, the
// bookmark button and its tip, the go-to-page popup of the book menu, and where the focus
// goes a second after the bar started a navigation.
#include "WindowAndTabManager/AccountBook.h"
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/NavBar/CustomSliderCell.h"
#include "core/mac/controllers/Reader/NavBar/GoToPageViewController.h"
#include "core/mac/controllers/Reader/NavBar/NavBarSlider.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/BookmarksViewModel.h"
#include "core/shared/viewmodels/PageLabelItem.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "platform/notifications/RecordingNotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

void advance(double seconds) { ApplicationRun::advance(seconds); }

// A reader window of a demo book with a page list, installed for the signed-in account
// so that its bookmarks are kept.
struct Bar : SignedIn {
  explicit Bar(const std::string& id = "978-1")
  {
    library::open(std::make_shared<BookViewModel>(library::accountBook(id, "The Book of Tides")));
    advance(0);
    reader = library::reader(id);
    window = reader->view()->window();
    coordinator = reader->readerCoordinator;
    delegate = coordinator->bookReaderDelegate.lock();
    viewer = coordinator->lexivaneBookVC.lock();
    bar = coordinator->bookNavBarCoordinator->navBarVC();
    // The slider takes no input in a book's first two seconds.
    advance(NavBarSlider::enableDelay);
  }
  // Lets go of the run's objects, as a relaunch needs.
  void release()
  {
    reader.reset();
    window.reset();
    bar.reset();
    coordinator.reset();
    delegate.reset();
    viewer.reset();
  }

  std::string field() const { return bar->pageLabel()->stringValue(); }
  std::vector<std::string> labels() const
  {
    std::vector<std::string> found;
    for (const auto& [label, location] : bar->cachedPageLabels())
      found.push_back(label);
    return found;
  }
  std::optional<JQBookLocation> placeOf(const std::string& label) const
  {
    for (const auto& [each, location] : bar->cachedPageLabels())
      if (each == label)
        return location;
    return std::nullopt;
  }
  std::string at() const { return viewer->currentLocation() ? viewer->currentLocation()->getCFI() : ""; }
  // A click in the middle of a view, as the person gives it; a button acts once the
  // double-click interval has passed.
  static void click(NSView& view)
  {
    TestEvents::click(view, {view.bounds().midX(), view.bounds().midY()}, 1);
    advance(NSEvent::doubleClickInterval() + 0.1);
  }
  // The place of the bar's entry `steps` after (or before) the one the reader is at.
  std::string entryFromHere(int steps) const
  {
    const auto index = bar->pageLabelIndex();
    return index ? bar->cachedPageLabels().at(std::size_t(int(*index) + steps)).second->getCFI() : "";
  }
  // The entry of the book's own page list that a slider value selects.
  const PageLabelItem& itemAtSlider(double value) const
  {
    const auto& items = *coordinator->readerViewModel.lock()->pageLabels();
    return items[std::min(items.size() - 1, std::size_t(double(items.size()) * value))];
  }
  // Typed into the page field, then Return.
  void typePage(const std::string& text)
  {
    ASSERT_TRUE(window->makeFirstResponder(bar->pageLabel()));
    bar->pageLabel()->setStringValue("");
    for (const char c : text)
      TestEvents::keyDown(*window, 0, {}, false, std::string(1, c));
    TestEvents::pressKey(*window, NSKeyCode::returnKey);
    advance(0);
  }
  // A point of the slider over its track, at a fraction of its width.
  NSPoint track(double fraction) const
  {
    const auto slider = bar->bookLocationSlider();
    const auto bounds = slider->bounds();
    return {bounds.minX() + bounds.width() * fraction, bounds.midY()};
  }

  std::shared_ptr<BookViewController> reader;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<ReaderCoordinator> coordinator;
  std::shared_ptr<BookReaderDelegate> delegate;
  std::shared_ptr<ViewerBookViewController> viewer;
  std::shared_ptr<NavBarViewController> bar;
};

// The page turns the bar logged, each as "name zpid=<book>".
std::vector<std::string> turns()
{
  std::vector<std::string> lines;
  for (const auto& event : RecordingAnalyticsSDK::shared().events())
    if (event.name == "jump_next" || event.name == "jump_previous") {
      std::ostringstream line;
      line << event.name;
      if (const auto zpid = event.parameters.find("zpid"); zpid != event.parameters.end())
        std::visit([&](const auto& value) { line << " zpid=" << value; }, zpid->second);
      lines.push_back(line.str());
    }
  return lines;
}

} // namespace

TEST(NavBarRun, TheFieldShowsThePageAndTheLastPageAndTurningAndTypingMoveIt)
{
  Bar b;
  ASSERT_TRUE(b.viewer);
  // The page list and the labelled contents merged: one entry a place, by location.
  EXPECT_EQ(b.labels(), (std::vector<std::string>{"i", "1", "2", "2", "2", "3", "3", "3", "4", "5", "5", "5", "6",
                                                  "6", "6", "7", "8", "8", "9"}));
  const auto& entries = b.bar->cachedPageLabels();
  for (std::size_t i = 1; i < entries.size(); ++i)
    EXPECT_EQ(entries[i - 1].second->compare(*entries[i].second), 0) << "entry " << i << " lies after the one before";
  EXPECT_FALSE(b.bar->pageLabel()->isHidden());
  EXPECT_FALSE(b.bar->slashLabel()->isHidden());
  EXPECT_EQ(b.bar->lastPageLabel()->stringValue(), "9");
  EXPECT_FALSE(b.bar->lastPageLabel()->isHidden());
  EXPECT_EQ(b.bar->pageLabelWidthConstraint()->constant(), 40);
  EXPECT_EQ(b.bar->pageLabelTrailingConstraint()->constant(), 110);

  b.typePage("3");
  EXPECT_EQ(b.at(), b.placeOf("3")->getCFI()) << "the typed page";
  EXPECT_EQ(b.field(), "3");

  // Scrolled pages: from entry to entry of the list.
  const auto after = b.entryFromHere(1);
  b.click(*b.bar->nextPageButton());
  EXPECT_EQ(b.at(), after);
  EXPECT_EQ(b.field(), "3");
  advance(1.5);
  const auto before = b.entryFromHere(-2);
  b.click(*b.bar->prevPageButton());
  b.click(*b.bar->prevPageButton());
  EXPECT_EQ(b.at(), before);
  EXPECT_EQ(b.field(), "2");
}

TEST(NavBarRun, DraggingTheSliderNamesThePlacesAndMovesTheViewerOnRelease)
{
  Bar b;
  b.typePage("1");
  advance(1.5);
  const auto slider = b.bar->bookLocationSlider();
  const auto before = b.at();
  const auto knob = slider->sliderCell()->knobRect(false);
  const NSPoint from{knob.midX(), knob.midY()};
  TestEvents::mouseDown(*slider, from, 1);
  std::vector<std::string> bubbles;
  for (const double fraction : {0.3, 0.5, 0.7}) {
    detail::dispatchEvent(*b.window, NSEvent::mouseEvent(NSEventType::leftMouseDragged,
                                                         slider->convertTo(b.track(fraction), nullptr), {},
                                                         MainScheduler::main().now(), b.window, 1));
    advance(0);
    bubbles.push_back(slider->currentlyShowingTooltip());
    EXPECT_EQ(b.at(), before) << "the viewer waits for the release";
  }
  EXPECT_NE(bubbles.front(), bubbles.back()) << "the bubble follows the knob";
  for (const auto& bubble : bubbles)
    EXPECT_NE(bubble.find(" | Page "), std::string::npos) << bubble;
  TestEvents::mouseUp(*slider, b.track(0.7));
  advance(0.5);
  const auto& item = b.itemAtSlider(slider->doubleValue());
  const auto label = item.label();
  EXPECT_EQ(b.at(), item.location()->getCFI()) << "moved on release";
  EXPECT_EQ(b.field(), label);
  EXPECT_NE(bubbles.back().find("Page " + label), std::string::npos) << bubbles.back();
}

TEST(NavBarRun, TheBookmarkButtonFillsOnABookmarkedPageAndTheTipPointsAtTheWorkbook)
{
  Bar b;
  b.typePage("4");
  advance(1.5);
  const auto button = b.bar->bookmarkButton();
  ASSERT_FALSE(button->isHidden()) << "a book of the account's library";
  EXPECT_FALSE(button->usingBaseImage());
  b.click(*button);
  EXPECT_TRUE(button->usingBaseImage()) << "filled";
  EXPECT_EQ(button->toolTip(), "Remove Bookmark");
  ASSERT_EQ(b.coordinator->bookmarksViewModel->_items.value().size(), 1u);
  EXPECT_EQ(b.coordinator->bookmarksViewModel->_items.value()[0]->pageLabel, "4");
  const auto tip = b.bar->instructionPopup();
  ASSERT_TRUE(tip && tip->popover() && tip->popover()->isShown()) << "the tip of the first bookmark";
  advance(NavBarViewController::tipCloseDelay);
  EXPECT_FALSE(tip->popover()->isShown()) << "closed five seconds later";

  b.click(*b.bar->nextPageButton());
  EXPECT_FALSE(button->usingBaseImage()) << "the next page has none";
  advance(1.5);
  b.click(*b.bar->prevPageButton());
  EXPECT_TRUE(button->usingBaseImage()) << "back on the bookmarked page";
  b.click(*button);
  EXPECT_FALSE(button->usingBaseImage());
  EXPECT_TRUE(b.coordinator->bookmarksViewModel->_items.value().empty());
  EXPECT_FALSE(b.bar->instructionPopup()->popover()->isShown()) << "no second tip";
}

TEST(NavBarRun, TheFocusGoesBackToWhatStartedTheNavigationASecondLater)
{
  // `since`: how long before the act returns the navigation began (a click acts once
  // the double-click interval has passed).
  struct Case {
    const char* name;
    std::function<void(Bar&)> act;
    double since;
    std::function<std::shared_ptr<NSView>(NavBarViewController&)> focused;
  };
  const Case cases[] = {
      {"the next-page button", [](Bar& b) { b.click(*b.bar->nextPageButton()); }, 0.1,
       [](NavBarViewController& bar) { return std::shared_ptr<NSView>(bar.nextPageButton()); }},
      {"the previous-page button", [](Bar& b) { b.click(*b.bar->prevPageButton()); }, 0.1,
       [](NavBarViewController& bar) { return std::shared_ptr<NSView>(bar.prevPageButton()); }},
      {"Return in the page field", [](Bar& b) { b.typePage("6"); }, 0,
       [](NavBarViewController& bar) { return std::shared_ptr<NSView>(bar.pageLabel()); }},
  };
  Bar b;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    b.typePage("5");
    advance(1.5);
    const auto page = b.viewer->view();
    ASSERT_TRUE(b.window->makeFirstResponder(page));
    c.act(b);
    // Typing and clicking put the focus where they happen; the viewer has it back meanwhile.
    b.window->makeFirstResponder(page);
    advance(NavBarViewController::focusRestoreDelay - c.since - 0.05);
    EXPECT_EQ(b.window->firstResponder(), std::static_pointer_cast<NSResponder>(page)) << "not before the second";
    advance(0.1);
    const auto responder = std::dynamic_pointer_cast<NSView>(b.window->firstResponder());
    const auto expected = c.focused(*b.bar);
    EXPECT_TRUE(responder && (responder == expected || responder->isDescendant(expected.get())))
        << "focus on " << (responder ? typeid(*responder).name() : "nothing");
  }
}

TEST(NavBarRun, AClickElsewhereBeforeTheSecondIsUpLeavesTheFocusWhereItPutIt)
{
  // A page turned with the bar's button, then a click into the page to read on with the
  // keys, or on the bar's own slider: the keys stay where the click put them.
  struct Case {
    const char* name;
    std::function<void(Bar&)> act;
  };
  const Case cases[] = {
      {"the next-page button", [](Bar& b) { b.click(*b.bar->nextPageButton()); }},
      {"the previous-page button", [](Bar& b) { b.click(*b.bar->prevPageButton()); }},
      {"Return in the page field", [](Bar& b) { b.typePage("6"); }},
  };
  Bar b;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    b.typePage("5");
    advance(1.5);
    const auto page = b.viewer->view();
    c.act(b);
    TestEvents::click(*page, {page->bounds().midX(), page->bounds().midY()}, 1);
    ASSERT_TRUE(b.window->makeFirstResponder(page));
    advance(NavBarViewController::focusRestoreDelay + 0.5);
    EXPECT_EQ(b.window->firstResponder(), std::static_pointer_cast<NSResponder>(page));
  }
  // A click on the bar itself is no click elsewhere: the focus comes back to the button.
  b.typePage("5");
  advance(1.5);
  b.click(*b.bar->nextPageButton());
  ASSERT_TRUE(b.window->makeFirstResponder(b.viewer->view()));
  advance(NavBarViewController::focusRestoreDelay);
  const auto responder = std::dynamic_pointer_cast<NSView>(b.window->firstResponder());
  const auto next = b.bar->nextPageButton();
  EXPECT_TRUE(responder && (responder == next || responder->isDescendant(next.get())));
}

TEST(NavBarRun, BackToPageShowsAfterALinkGoesBackAndStaysHiddenForASecondAfterATurn)
{
  Bar b;
  b.typePage("1");
  advance(1.5);
  const auto back = b.bar->backToPreviousPageButton();
  // A link (an entry of the contents) leaves the way back.
  b.viewer->navigate(*b.placeOf("8"));
  advance(0);
  ASSERT_TRUE(b.bar->isBackToPageButtonVisible()) << "shown after a link";
  const auto history = b.viewer->backNavigationList();
  ASSERT_FALSE(history.empty());
  b.click(*back);
  EXPECT_EQ(b.at(), history.front().getCFI()) << "the first back entry";
  EXPECT_EQ(b.field(), "1");
  advance(1.5);
  b.viewer->navigate(*b.placeOf("3"));
  advance(1.5);
  ASSERT_TRUE(b.bar->isBackToPageButtonVisible());
  b.click(*b.bar->nextPageButton());
  EXPECT_FALSE(b.bar->isBackToPageButtonVisible()) << "hidden by the turn";
  b.viewer->navigate(*b.placeOf("6"));
  advance(0.5);
  EXPECT_FALSE(b.bar->isBackToPageButtonVisible()) << "a navigation within the second leaves it hidden";
  advance(1.0);
  b.viewer->navigate(*b.placeOf("2"));
  advance(0);
  EXPECT_TRUE(b.bar->isBackToPageButtonVisible()) << "the next navigation after the second shows it again";
}

// The workbook opening lays the page out again, which the bar hears as an arrival: Back
// to Page then shows exactly when a jump left a way back. Pages turned with the bar, from
// page label to page label, are turns and leave none, as turns through the viewer do.
TEST(NavBarRun, OpeningTheWorkbookOffersBackToPageOnlyAfterAJump)
{
  struct Case {
    const char* name;
    std::function<void(Bar&)> before;
    bool shown;
  };
  const auto next = [](Bar& b) { b.click(*b.bar->nextPageButton()); advance(1.5); };
  const auto previous = [](Bar& b) { b.click(*b.bar->prevPageButton()); advance(1.5); };
  const auto link = [](const std::string& label) {
    return [label](Bar& b) {
      b.viewer->navigate(*b.placeOf(label));
      advance(1.5);
    };
  };
  const Case cases[] = {
      {"pages turned", [&](Bar& b) { next(b); next(b); previous(b); }, false},
      {"a link", link("8"), true},
      {"a link, then pages turned", [&](Bar& b) { link("8")(b); next(b); next(b); }, false},
      {"pages turned, then a link", [&](Bar& b) { next(b); next(b); link("3")(b); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bar b;
    b.coordinator->applyPaginated(false); // scrolled, as a book opens at first
    // From a page with no way back.
    b.typePage("5");
    advance(1.5);
    b.viewer->clearNavigationHistory();
    advance(0);
    const auto logged = turns().size();
    c.before(b);
    ASSERT_EQ(turns().size(), logged) << "the bar turned from label to label";
    const auto panels = b.coordinator->bookPanelsCoordinator;
    const auto wide = b.viewer->view()->frame().size.width;
    panels->toggleWorkbookPanel();
    advance(3.0); // past the panel's slide, after which the page is laid out anew
    ASSERT_LT(b.viewer->view()->frame().size.width, wide) << "the page narrowed beside the workbook";
    ASSERT_EQ(panels->trailingPanelType(), TrailingPanelType::workbook);
    EXPECT_EQ(b.bar->isBackToPageButtonVisible(), c.shown);
    EXPECT_EQ(b.viewer->backNavigationList().empty(), !c.shown);
  }
}

TEST(NavBarRun, ArrowKeysOnTheSliderMoveTheViewerAtOnceAndFocusItAgainASecondLater)
{
  Bar b;
  b.typePage("1");
  advance(1.5);
  const auto slider = b.bar->bookLocationSlider();
  ASSERT_TRUE(b.window->makeFirstResponder(slider));
  const auto before = b.at();
  for (int press = 0; press < 4; ++press)
    TestEvents::pressKey(*b.window, NSKeyCode::rightArrow);
  advance(0);
  EXPECT_GT(slider->doubleValue(), 0.0);
  EXPECT_NE(b.at(), before) << "the viewer moves with the key, without a release";
  EXPECT_EQ(b.at(), b.itemAtSlider(slider->scrubberValue.value()).location()->getCFI())
      << "the place the published value selects";

  b.window->makeFirstResponder(b.viewer->view());
  advance(NavBarSlider::refocusDelay - 0.1);
  EXPECT_NE(b.window->firstResponder(), std::static_pointer_cast<NSResponder>(slider)) << "not before the second";
  advance(0.2);
  EXPECT_EQ(b.window->firstResponder(), std::static_pointer_cast<NSResponder>(slider));
}

TEST(NavBarRun, GoToPageFromTheBookMenuClearsTheSelectionAndReportsAPageTheBookLacks)
{
  Bar b;
  auto& center = RecordingNotificationCenter::shared();
  center.reset();
  bool selected = false;
  auto selection = b.delegate->selectionChanged().subscribe(
      [&](const BookReaderDelegate::SelectionChange& change) { selected = std::get<0>(change); });
  ViewerTestHooks::drag(*b.viewer, {120, 140}, {400, 160});
  advance(0);
  ASSERT_TRUE(selected) << "a selection in the page";

  const auto popup = b.coordinator->bookNavBarCoordinator->goToPageVC();
  // Shows the popup from the book menu; `inside` runs while it is up.
  const auto show = [&](const std::function<void(NSWindow&)>& inside) {
    ModalScripts::push([&, inside](NSWindow& window) { inside(window); });
    b.reader->gotoPage({});
    advance(0.5);
  };
  const auto type = [&](NSWindow& window, const std::string& text) {
    ASSERT_TRUE(window.makeFirstResponder(popup->pageNumber()));
    popup->pageNumber()->setStringValue("");
    for (const char c : text)
      TestEvents::keyDown(window, 0, {}, false, std::string(1, c));
  };

  std::string title;
  bool selectedWhenShown = true;
  bool captionTakesFocus = true;
  show([&](NSWindow& window) {
    title = window.accessibilityTitle().value_or("");
    selectedWhenShown = selected;
    captionTakesFocus = window.makeFirstResponder(popup->gotoLabel());
    type(window, "7");
    TestEvents::pressKey(window, NSKeyCode::returnKey);
  });
  EXPECT_EQ(title, "Go to Page...");
  EXPECT_FALSE(selectedWhenShown) << "the selection is cleared before the popup opens";
  EXPECT_FALSE(captionTakesFocus) << "the caption never takes the focus";
  EXPECT_EQ(b.at(), b.placeOf("7")->getCFI()) << "Return acts as OK";
  EXPECT_EQ(b.field(), "7");
  advance(1.5);

  // Each text the book lacks, then the empty field, which only closes.
  for (const std::string text : {"no such page", "I", " 7", "7 ", ""}) {
    SCOPED_TRACE("\"" + text + "\"");
    bool closed = false;
    show([&](NSWindow& window) {
      type(window, text);
      popup->okButton()->performClick({});
      closed = !window.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(b.at(), b.placeOf("7")->getCFI()) << "the reader stays";
  }
  advance(1.5);
  std::vector<std::string> reported;
  for (const auto& posted : center.postedNotifications())
    reported.push_back(posted.title + ": " + posted.body);
  const auto missing = [](const std::string& text) {
    return "Error: Page " + text + " doesn't exist in this title, please try another page.";
  };
  EXPECT_EQ(reported, (std::vector<std::string>{missing("no such page"), missing("I"), missing(" 7"),
                                                missing("7 ")}));

  show([&](NSWindow& window) {
    type(window, "2");
    popup->cancelButton()->performClick({});
  });
  EXPECT_EQ(b.at(), b.placeOf("7")->getCFI()) << "Cancel goes nowhere";
  std::string shown;
  show([&](NSWindow&) {
    shown = popup->pageNumber()->stringValue();
    popup->cancelButton()->performClick({});
  });
  EXPECT_EQ(shown, "2") << "the text typed before Cancel is there the next time";
  selection.dispose();
}

TEST(NavBarRun, TheTipShowsOncePerBookAlsoAfterARelaunchAndNotForTheBookMenusBookmark)
{
  Bar b;
  b.typePage("2");
  advance(1.5);
  b.reader->createBookmark({});
  advance(0);
  EXPECT_TRUE(b.bar->bookmarkButton()->usingBaseImage()) << "the button follows the new list";
  EXPECT_FALSE(b.bar->instructionPopup()) << "no tip for the book menu's bookmark";

  b.typePage("3");
  advance(1.5);
  b.click(*b.bar->bookmarkButton());
  ASSERT_TRUE(b.bar->instructionPopup() && b.bar->instructionPopup()->popover()->isShown())
      << "the button's first bookmark in the book";
  advance(NavBarViewController::tipCloseDelay);

  b.release();
  ASSERT_TRUE(b.run.harness.quit());
  library::relaunch(b.run);
  library::open(std::make_shared<BookViewModel>(library::accountBook("978-1", "The Book of Tides")));
  advance(0);
  const auto reader = library::reader("978-1");
  ASSERT_TRUE(reader);
  const auto bar = reader->readerCoordinator->bookNavBarCoordinator->navBarVC();
  advance(NavBarSlider::enableDelay);
  bar->goToPageLabel("5");
  advance(1.5);
  ASSERT_FALSE(bar->bookmarkButton()->usingBaseImage());
  b.click(*bar->bookmarkButton());
  EXPECT_TRUE(bar->bookmarkButton()->usingBaseImage());
  EXPECT_FALSE(bar->instructionPopup()) << "the book has shown its tip before the relaunch";

  library::open(std::make_shared<BookViewModel>(library::accountBook("978-2", "Shores")));
  advance(0);
  const auto other = library::reader("978-2")->readerCoordinator->bookNavBarCoordinator->navBarVC();
  advance(NavBarSlider::enableDelay);
  other->goToPageLabel("4");
  advance(1.5);
  b.click(*other->bookmarkButton());
  EXPECT_TRUE(other->instructionPopup() && other->instructionPopup()->popover()->isShown())
      << "another book shows its own tip";
}

TEST(NavBarRun, ABookWithoutLabelsHasNoFieldNeverActsOnGoToPageAndBookmarksByPlace)
{
  SignedIn app;
  library::open(std::make_shared<BookViewModel>(library::accountBook("978-4", "Unlabelled", "9780000000040.epub")));
  advance(0);
  const auto reader = library::reader("978-4");
  ASSERT_TRUE(reader);
  const auto coordinator = reader->readerCoordinator;
  const auto viewer = coordinator->lexivaneBookVC.lock();
  const auto bar = coordinator->bookNavBarCoordinator->navBarVC();
  advance(NavBarSlider::enableDelay);
  EXPECT_TRUE(bar->cachedPageLabels().empty());
  EXPECT_TRUE(bar->pageLabel()->isHidden());
  EXPECT_TRUE(bar->slashLabel()->isHidden());
  EXPECT_TRUE(bar->lastPageLabel()->isHidden());

  auto& center = RecordingNotificationCenter::shared();
  center.reset();
  const auto before = viewer->currentLocation()->getCFI();
  ModalScripts::push([&](NSWindow&) {
    const auto popup = coordinator->bookNavBarCoordinator->goToPageVC();
    popup->pageNumber()->setStringValue("3");
    popup->okButton()->performClick({});
  });
  reader->gotoPage({});
  advance(1.5);
  EXPECT_EQ(viewer->currentLocation()->getCFI(), before) << "no jump";
  EXPECT_TRUE(center.postedNotifications().empty()) << "and no message";

  // The bookmark of the place the reader is at.
  const auto button = bar->bookmarkButton();
  Bar::click(*button);
  EXPECT_TRUE(button->usingBaseImage());
  const auto& items = coordinator->bookmarksViewModel->_items;
  ASSERT_EQ(items.value().size(), 1u);
  EXPECT_EQ(items.value()[0]->location.getCFI(), before);
  viewer->nextPage();
  advance(0.5);
  ASSERT_NE(viewer->currentLocation()->getCFI(), before);
  EXPECT_FALSE(button->usingBaseImage()) << "another place";
  viewer->navigate(items.value()[0]->location);
  advance(0.5);
  EXPECT_TRUE(button->usingBaseImage()) << "back at the bookmarked place";
  Bar::click(*button);
  EXPECT_FALSE(button->usingBaseImage());
  EXPECT_TRUE(items.value().empty());
}

TEST(NavBarRun, ScrolledPagesTurnFromLabelToLabelAndPaginatedOnesThroughTheViewer)
{
  Bar b;
  b.coordinator->applyPaginated(false);
  advance(0);
  b.typePage("8");
  advance(1.5);
  const auto logged = turns().size();
  const auto after = b.entryFromHere(1);
  b.click(*b.bar->nextPageButton());
  EXPECT_EQ(b.at(), after) << "the next entry";
  EXPECT_EQ(turns().size(), logged) << "a label jump logs no turn";
  advance(1.5);

  b.coordinator->applyPaginated(true);
  advance(0);
  b.typePage("3");
  advance(1.5);
  b.click(*b.bar->nextPageButton());
  advance(1.5);
  b.click(*b.bar->prevPageButton());
  const auto all = turns();
  ASSERT_EQ(all.size(), logged + 2);
  EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()),
            (std::vector<std::string>{"jump_next zpid=978-1", "jump_previous zpid=978-1"}))
      << "paginated pages turn through the viewer";
}

