// The selection menu in runs of the whole application over the demo library: a
// selection's menu, highlighting from it, a highlight's menu, copying, notes, reading
// aloud and the keyboard; bursts of requests, a followed highlight, a side-loaded book
// and a PDF.
#include "WindowAndTabManager/AccountBook.h"
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/ContextMenuViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterTextViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/coordinators/Reader/ContextMenuCoordinator.h"
#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BorderedBasicButton.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/controllers/Reader/HighlightButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/HighlightEventsObserver.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/URL.h"
#include "support/DataHome.h"
#include "support/TemporaryDirectory.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <variant>

namespace {

// A reader window of a demo book installed for the signed-in account, whose store keeps
// the highlights made in it, once the service is as `prepare` leaves it; or of the book
// that `open` opens, named by its id.
struct Menu : SignedIn {
  explicit Menu(const std::function<void(DemoServiceFixture&)>& prepare = {},
                const std::function<std::string()>& open = {})
      : SignedIn(prepare)
  {
    const auto id = open ? open() : openBook(library::accountBook("978-1", "The Book of Tides"));
    coordinator = library::reader(id)->readerCoordinator;
    viewer = coordinator->lexivaneBookVC.lock();
  }
  static std::string openBook(const std::shared_ptr<Book>& book)
  {
    library::open(std::make_shared<BookViewModel>(book));
    ApplicationRun::advance(0);
    return book->id();
  }
  std::shared_ptr<ContextMenuCoordinator> menuCoordinator() const
  {
    return coordinator->lexivaneCoordinator->contextMenuCoordinator;
  }
  std::shared_ptr<ContextMenuViewController> menu() const { return menuCoordinator()->contextMenuViewController(); }
  std::shared_ptr<NSWindow> menuWindow() const
  {
    const auto popup = menu() ? menu()->highlightPopup() : nullptr;
    const auto controller = popup ? popup->windowController() : nullptr;
    return controller ? controller->window() : nullptr;
  }
  std::vector<std::shared_ptr<JQHighlighter>> highlighters() const
  {
    std::vector<std::shared_ptr<JQHighlighter>> list;
    LexivaneUserService().observeHighlighters().subscribe([&](const auto& value) { list = value; }).dispose();
    return list;
  }
  void select()
  {
    ViewerTestHooks::drag(*viewer, {120, 140}, {400, 160});
    ApplicationRun::advance(0);
  }
  // A selection's menu, shown once the double-click interval has passed.
  void selectAndWait()
  {
    select();
    ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
  }
  // Where the page shows a range, in the viewer's view; empty when it does not show it.
  NSRect onPage(const JQBookTextRange& range) const
  {
    const auto rects = viewer->rectsForRange(range);
    return rects.empty() ? NSRect{} : rects.front();
  }
  // Input on the page comes with its window taking the keyboard, as a press in it gives.
  void toPage() const
  {
    viewer->view()->window()->makeKeyAndOrderFront({});
    ApplicationRun::advance(0);
  }
  void clickPage(NSPoint at)
  {
    toPage();
    ViewerTestHooks::click(*viewer, at);
    ApplicationRun::advance(0);
  }
  void clickOn(NSRect rect) { clickPage({rect.midX(), rect.midY()}); }
  // Pages on with the arrow key to the first chapter, which holds the followed highlight
  // and its margin, and waits for the page to settle.
  void toChapterOne()
  {
    for (int turns = 0; turns < 5 && ViewerTestHooks::spineIndex(*viewer) < 3; ++turns) {
      ViewerTestHooks::press(*viewer, ViewerTestHooks::Key::right);
      ApplicationRun::advance(0.5);
    }
    ApplicationRun::advance(2);
  }
  // A drag along a line of the page.
  void selectLine(CGFloat y)
  {
    toPage();
    ViewerTestHooks::drag(*viewer, {82, y}, {400, y});
    ApplicationRun::advance(0);
  }
  bool menuShowing() const { return menuWindow() && menuWindow()->isVisible(); }
  // The card of the note being written in the margin, and its button.
  std::pair<std::shared_ptr<GutterTextViewController>, std::shared_ptr<BasicButton>> editedNote() const
  {
    const auto margin = coordinator->bookPanelsCoordinator->gutterViewController();
    for (const auto& [key, entry] : margin->buttonMap())
      if (const auto card = std::dynamic_pointer_cast<GutterTextViewController>(entry.cardVC); card && card->inEditMode())
        return {card, entry.button};
    return {};
  }
  // How far the button of the note being written stands below the top of its passage
  // as the page shows it now, in the window; none without such a note or passage.
  std::optional<CGFloat> editedNoteBelowPassage(const JQBookTextRange& range) const
  {
    const auto button = editedNote().second;
    const NSRect passage = onPage(range);
    if (!button || passage.width() <= 0)
      return std::nullopt;
    const NSRect buttonInWindow = button->convertTo(button->bounds(), nullptr);
    // The page's rectangles count down from its top.
    const auto page = viewer->view();
    NSRect counted = passage;
    if (!page->isFlipped())
      counted.origin.y = page->bounds().height() - passage.maxY();
    const NSRect passageInWindow = page->convertTo(counted, nullptr);
    return passageInWindow.maxY() - buttonInWindow.maxY();
  }
  std::shared_ptr<HighlightButton> swatch(std::size_t index) const
  {
    const auto swatches = menu()->highlightersView()->subviews();
    return index < swatches.size() ? std::dynamic_pointer_cast<HighlightButton>(swatches[index]) : nullptr;
  }
  // A click in the middle of a view of the menu, as the person gives it.
  void click(NSView& view) const
  {
    TestEvents::click(view, {view.bounds().midX(), view.bounds().midY()});
    ApplicationRun::advance(0.1);
  }

  std::shared_ptr<ReaderCoordinator> coordinator;
  std::shared_ptr<ViewerBookViewController> viewer;
};

// A highlight of the shared highlighter that the account follows, in the first chapter,
// without a note.
const std::string sharedStart = "epubcfi(/6/8[ch01]!/4:349)";
const std::string sharedEnd = "epubcfi(/6/8[ch01]!/4:406)";

void withSharedHighlight(DemoServiceFixture& demo)
{
  demo.service["highlighters"][0]["highlights"] = nlohmann::json::array(
      {{{"book", "978-1"}, {"start", sharedStart}, {"end", sharedEnd},
        {"text", "The pull of the moon draws the oceans into a gentle bulge"}, {"note", ""}}});
}

JQBookTextRange sharedRange()
{
  return JQBookTextRange(*JQBookLocation::fromCFI("978-1", sharedStart), *JQBookLocation::fromCFI("978-1", sharedEnd),
                         0);
}

// Read aloud that notes where it was asked to start and whether the menu still showed.
class RecordingReadAloud : public ReadAloudCoordinator {
public:
  using ReadAloudCoordinator::ReadAloudCoordinator;
  void showReadAloud(const JQBookLocation& from) override
  {
    const auto window = menuWindow.lock();
    starts.push_back({from, window && window->isVisible()});
  }
  struct Start {
    JQBookLocation from;
    bool menuShowing;
  };
  std::vector<Start> starts;
  std::weak_ptr<NSWindow> menuWindow;
};

// The events of this name sent, each with its "has_note" parameter.
std::vector<std::string> eventsNamed(const std::string& name)
{
  std::vector<std::string> lines;
  for (const auto& event : RecordingAnalyticsSDK::shared().events())
    if (event.name == name) {
      std::ostringstream line;
      line << event.name;
      if (const auto note = event.parameters.find("has_note"); note != event.parameters.end())
        std::visit([&](const auto& value) { line << " has_note=" << value; }, note->second);
      lines.push_back(line.str());
    }
  return lines;
}

TEST(ContextMenuRun, ASelectionGetsItsMenuUnderItAfterADoubleClickIntervalAndASwatchHighlightsIt)
{
  Menu app;
  app.select();
  ApplicationRun::advance(NSEvent::doubleClickInterval() * 0.9);
  EXPECT_EQ(app.menuWindow(), nullptr) << "still collecting";
  ApplicationRun::advance(NSEvent::doubleClickInterval() * 0.2);
  const auto window = app.menuWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  const auto target = app.menuCoordinator()->menuLocation();
  ASSERT_NE(target, nullptr);
  const NSRect selection =
      target->view()->window()->convertToScreen(target->view()->convertTo(target->targetRect(), nullptr));
  EXPECT_EQ(window->frame().maxY(), selection.minY()) << "the menu hangs under the selection";
  EXPECT_EQ(window->frame().minX(), selection.minX());
  const auto swatches = app.menu()->highlightersView()->subviews();
  ASSERT_GE(swatches.size(), 2u);
  EXPECT_EQ(window->firstResponder(), swatches.front()) << "focus on the first swatch";

  // A click on the second swatch: the selection is highlighted with its highlighter,
  // which becomes active, and the menu closes.
  const auto second = app.swatch(1);
  ASSERT_NE(second, nullptr);
  const std::string guid = second->highlighter->getGUID();
  app.click(*second);
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(window->isVisible()) << "the menu closed";
  const auto list = app.highlighters();
  const auto active = std::find_if(list.begin(), list.end(), [](const auto& each) { return each->isActive(); });
  ASSERT_NE(active, list.end());
  EXPECT_EQ((*active)->getGUID(), guid);

  // The highlight is there: a click on it brings its own menu, with the pressed
  // highlighter's swatch first, carrying the cross.
  ViewerTestHooks::click(*app.viewer, {200, 150});
  ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
  ASSERT_TRUE(app.menuWindow() && app.menuWindow()->isVisible()) << "a highlight was made";
  ASSERT_NE(app.swatch(0), nullptr);
  EXPECT_EQ(app.swatch(0)->highlighter->getGUID(), guid);
  EXPECT_EQ(app.swatch(0)->toolTip().value_or(""), "Delete highlight");
  EXPECT_EQ(app.menu()->colorLabel()->stringValue(), second->highlighter->getLabel());
}

TEST(ContextMenuRun, ReadAloudFromHereStartsAtTheSelectionOnceTheMenuHasClosed)
{
  Menu app;
  const auto readAloud =
      std::make_shared<RecordingReadAloud>(app.coordinator->readAloudCoordinator->partners());
  app.coordinator->readAloudCoordinator = readAloud;
  app.selectAndWait();
  const auto window = app.menuWindow();
  ASSERT_TRUE(window && window->isVisible());
  readAloud->menuWindow = window;
  const auto from = app.menu()->menuLocation();
  ASSERT_TRUE(from);
  ASSERT_TRUE(app.menu()->readAloudFromHere()->isEnabled());
  const auto row = app.menu()->readAloudFromHere();
  // A single click on a row is pressed once no second click can follow it.
  TestEvents::click(*row, {row->bounds().midX(), row->bounds().midY()});
  ApplicationRun::advance(NSEvent::doubleClickInterval() * 0.9);
  EXPECT_TRUE(window->isVisible()) << "the press waits out the double-click interval";
  EXPECT_TRUE(readAloud->starts.empty());
  ApplicationRun::advance(NSEvent::doubleClickInterval() * 0.2);
  EXPECT_FALSE(window->isVisible()) << "the row closes the menu";
  ASSERT_EQ(readAloud->starts.size(), 1u);
  EXPECT_EQ(readAloud->starts[0].from.compare(*from), 1) << "at the start of the selection";
  EXPECT_FALSE(readAloud->starts[0].menuShowing) << "reading starts once the menu has closed";
}

TEST(ContextMenuRun, AddNoteHighlightsASelectionForItsNoteAndOpensTheMarginForAHighlight)
{
  Menu app;
  app.selectAndWait();
  ASSERT_TRUE(app.menuWindow() && app.menuWindow()->isVisible());
  EXPECT_EQ(app.menu()->addViewNoteButton()->attributedTitle().string(), "Add Note");
  const auto active = app.menuCoordinator()->activeHighlighter();
  ASSERT_TRUE(active);
  RecordingAnalyticsSDK::shared().reset();
  const auto selected = app.menu()->range();
  ASSERT_TRUE(selected);
  const NSRect asked = app.onPage(*selected);
  app.click(*app.menu()->addViewNoteButton());
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(app.menuWindow()->isVisible());
  EXPECT_EQ(eventsNamed("highlight_make"), std::vector<std::string>{"highlight_make has_note=true"})
      << "made as a highlight whose note is edited";
  // The margin opens for the note; the page takes clicks again once it has laid out at
  // its new width.
  ApplicationRun::advance(1);
  ASSERT_TRUE(app.coordinator->bookPanelsCoordinator->splitviewVC()->splitView()->gutterVisible());
  // The selection was highlighted with the active highlighter, where the page, narrower
  // beside the open margin, now shows it.
  const NSRect made = app.onPage(*selected);
  ASSERT_GT(made.width(), 0) << "the new highlight is on the page";
  // The note being written stands level with its passage where the narrower page now
  // shows it, not where it was when Add Note was asked for: its button's top at the
  // passage's top, in the window.
  EXPECT_GT(std::abs(made.minY() - asked.minY()), 8) << "the margin reflowed the page";
  const auto offset = app.editedNoteBelowPassage(*selected);
  ASSERT_TRUE(offset) << "the new note's card is open";
  EXPECT_NEAR(*offset, 0, 8) << "the new note's button beside its passage";
  ViewerTestHooks::click(*app.viewer, {made.midX(), made.midY()});
  ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
  ASSERT_TRUE(app.menuWindow() && app.menuWindow()->isVisible()) << "a highlight was made";
  ASSERT_NE(app.swatch(0), nullptr);
  EXPECT_EQ(app.swatch(0)->highlighter->getGUID(), active->getGUID());
  EXPECT_EQ(app.swatch(0)->toolTip().value_or(""), "Delete highlight");
  app.menu()->closeHighlightPopup();
  ApplicationRun::advance(0.2);

  // A highlight without a note, made lower down by a swatch over a whole paragraph, so
  // that a click inside it still finds it when the page moves as the panels change: the
  // margin opens on an empty note in place of the open panel.
  ViewerTestHooks::drag(*app.viewer, {44, 385}, {300, 512});
  ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
  ASSERT_TRUE(app.menuWindow() && app.menuWindow()->isVisible());
  app.click(*app.swatch(0));
  ApplicationRun::advance(0.5);
  const auto panels = app.coordinator->bookPanelsCoordinator;
  const auto split = panels->splitviewVC()->splitView();
  panels->toggleWorkbookPanel();
  ApplicationRun::advance(1);
  ASSERT_NE(panels->trailingPanelType(), TrailingPanelType::none);
  ViewerTestHooks::click(*app.viewer, {200, 430});
  ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
  ASSERT_TRUE(app.menuWindow() && app.menuWindow()->isVisible());
  EXPECT_EQ(app.swatch(0)->toolTip().value_or(""), "Delete highlight") << "the highlight's menu";
  EXPECT_EQ(app.menu()->addViewNoteButton()->attributedTitle().string(), "Add Note");
  app.click(*app.menu()->addViewNoteButton());
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(app.menuWindow()->isVisible());
  EXPECT_EQ(panels->trailingPanelType(), TrailingPanelType::none) << "the panel made room for the margin";
  EXPECT_TRUE(split->gutterVisible());
}

// While a new note is typed, each new layout of the page moves its card with its
// passage, and the editor keeps the text, the caret and the keyboard.
TEST(ContextMenuRun, ANoteBeingWrittenFollowsItsPassageThroughEveryLayoutWithoutLosingTheTyping)
{
  Menu app;
  app.selectAndWait();
  ASSERT_TRUE(app.menuShowing());
  const auto selected = app.menu()->range();
  ASSERT_TRUE(selected);
  app.click(*app.menu()->addViewNoteButton());
  ApplicationRun::advance(1.5);
  const auto [card, button] = app.editedNote();
  ASSERT_TRUE(card) << "the new note's card is open";
  const auto window = app.viewer->view()->window();
  ASSERT_EQ(window->firstResponder(), card->noteEditTextView());
  for (const char c : std::string("Kept"))
    TestEvents::keyDown(*window, 0, {}, false, std::string(1, c));
  card->noteEditTextView()->setSelectedRange({2, 0});
  const NSRect before = app.onPage(*selected);

  // A narrower window: the page lays its lines out again and the passage moves down.
  NSRect frame = window->frame();
  frame.size.width -= 260;
  window->setFrame(frame);
  ApplicationRun::advance(1);
  const NSRect after = app.onPage(*selected);
  ASSERT_GT(after.width(), 0);
  EXPECT_GT(std::abs(after.minY() - before.minY()), 8) << "the passage moved";
  const auto offset = app.editedNoteBelowPassage(*selected);
  ASSERT_TRUE(offset) << "still being written";
  EXPECT_NEAR(*offset, 0, 8) << "the card moved with its passage";
  EXPECT_EQ(app.editedNote().first, card) << "the same card";
  EXPECT_EQ(card->noteEditTextView()->string(), "Kept");
  EXPECT_EQ(card->noteEditTextView()->selectedRange().location, 2u) << "the caret where it was";
  EXPECT_EQ(window->firstResponder(), card->noteEditTextView());
  TestEvents::keyDown(*window, 0, {}, false, "x");
  EXPECT_EQ(card->noteEditTextView()->string(), "Kexpt") << "typing goes on at the caret";
}

TEST(ContextMenuRun, TabWalksTheSwatchesThenTheRowsAndShiftTabWalksBack)
{
  Menu app;
  app.selectAndWait();
  const auto window = app.menuWindow();
  ASSERT_TRUE(window && window->isVisible());
  const auto menu = app.menu();
  // The swatches and the manage button, then the rows shown, top to bottom.
  std::vector<std::shared_ptr<NSView>> stops = menu->highlightersView()->subviews();
  ASSERT_GE(stops.size(), 3u);
  EXPECT_EQ(stops.back(), menu->manageHighlightersButton());
  for (const std::shared_ptr<NSView>& row :
       std::vector<std::shared_ptr<NSView>>{menu->addViewNoteButton(), menu->copyButton(), menu->lookupButton(),
                                            menu->wikipediaButton(), menu->createFlashcardButton(),
                                            menu->readAloudFromHere()})
    if (!row->isHidden())
      stops.push_back(row);
  ASSERT_EQ(window->firstResponder(), stops.front());
  std::vector<std::shared_ptr<NSResponder>> forward;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    TestEvents::pressKey(*window, NSKeyCode::tab);
    forward.push_back(window->firstResponder());
  }
  std::vector<std::shared_ptr<NSResponder>> expected(stops.begin() + 1, stops.end());
  expected.push_back(stops.front());
  EXPECT_EQ(forward, expected) << "every swatch, the manage button and each row, then round again";
  std::vector<std::shared_ptr<NSResponder>> back;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    TestEvents::pressKey(*window, NSKeyCode::tab, NSEventModifierFlags::shift);
    back.push_back(window->firstResponder());
  }
  std::vector<std::shared_ptr<NSResponder>> reversed(stops.rbegin(), stops.rend());
  EXPECT_EQ(back, reversed);
  EXPECT_TRUE(window->isVisible()) << "walking never closes the menu";
}

// In the first chapter, where the shared highlight is on the page: an own highlight
// without a note, as the shared one is, made from the menu on the line under it. Gives
// the shared one's place and a point on the own one.
void highlightUnderTheSharedOne(Menu& app, NSRect& shared, NSPoint& own)
{
  app.toChapterOne();
  shared = app.onPage(sharedRange());
  ASSERT_GT(shared.width(), 0) << "the shared highlight is on the page";
  own = {200, shared.maxY() + 20};
  app.selectLine(own.y);
  ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
  ASSERT_TRUE(app.menuShowing());
  EXPECT_FALSE(app.menu()->createFlashcardButton()->isHidden()) << "a book of the account makes flashcards";
  app.click(*app.swatch(0));
  ApplicationRun::advance(0.5);
}

TEST(ContextMenuRun, ABurstOfRequestsGetsOneMenuForItsLastSelectionAndTwoHighlightClicksOneForTheFirst)
{
  Menu app(withSharedHighlight);
  NSRect shared;
  NSPoint own;
  ASSERT_NO_FATAL_FAILURE(highlightUnderTheSharedOne(app, shared, own));

  // A click on a highlight, then three selections of the lines below, each within a
  // double-click interval of the one before: one menu, for the last selection.
  const double interval = NSEvent::doubleClickInterval();
  app.clickPage(own);
  ApplicationRun::advance(interval * 0.5);
  app.selectLine(own.y + 30);
  ApplicationRun::advance(interval * 0.5);
  app.selectLine(own.y + 60);
  ApplicationRun::advance(interval * 0.5);
  const NSPoint last{82, own.y + 90};
  app.selectLine(last.y);
  int showings = 0;
  double shownAfter = 0;
  bool was = false;
  for (double waited = 0.05; waited < 3 * interval; waited += 0.05) {
    ApplicationRun::advance(0.05);
    const bool now = app.menuShowing();
    if (now && !was && ++showings == 1)
      shownAfter = waited;
    was = now;
  }
  EXPECT_EQ(showings, 1);
  EXPECT_GT(shownAfter, interval - 0.01) << "the last request restarted the wait";
  ASSERT_TRUE(app.menuShowing());
  // The target is in the view's own coordinates, y up.
  const NSRect target = app.menuCoordinator()->menuLocation()->targetRect();
  const CGFloat height = app.viewer->view()->bounds().height();
  EXPECT_LE(height - target.maxY(), last.y) << "the menu is the last selection's";
  EXPECT_GE(height - target.minY(), last.y);
  EXPECT_EQ(app.swatch(0)->toolTip().value_or(""), "Create " + app.swatch(0)->highlighter->getLabel() + " highlight")
      << "a selection's menu, not the highlight's";

  // A click on the page lets the selection go; then two highlights clicked in quick
  // succession: the menu is the first one's.
  app.clickPage({700, shared.minY() - 30});
  ApplicationRun::advance(interval + 0.1);
  ASSERT_FALSE(app.menuShowing());
  app.clickPage(own);
  ApplicationRun::advance(interval * 0.5);
  app.clickOn(shared);
  ApplicationRun::advance(interval + 0.1);
  ASSERT_TRUE(app.menuShowing());
  EXPECT_TRUE(app.menu()->sharedByLabel()->isHidden()) << "not the shared highlight's menu";
  ASSERT_NE(app.swatch(0), nullptr);
  EXPECT_EQ(app.swatch(0)->toolTip().value_or(""), "Delete highlight") << "the own highlight's menu";
  EXPECT_TRUE(app.menuCoordinator()->pendingShowContextMenu().empty()) << "the second click was dropped";
}

TEST(ContextMenuRun, ASharedHighlightsMenuNamesItsSharerWithoutSwatchesOrNoteAndTheNextOwnHighlightHasItsNoteRow)
{
  Menu app(withSharedHighlight);
  NSRect shared;
  NSPoint own;
  ASSERT_NO_FATAL_FAILURE(highlightUnderTheSharedOne(app, shared, own));

  app.clickOn(shared);
  ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
  ASSERT_TRUE(app.menuShowing());
  const auto menu = app.menu();
  EXPECT_FALSE(menu->sharedByLabel()->isHidden());
  EXPECT_FALSE(menu->sharedByImageView()->isHidden());
  EXPECT_EQ(menu->sharedByLabel()->stringValue(), "Shared by: Ana");
  EXPECT_TRUE(menu->colorLabel()->isHidden());
  EXPECT_TRUE(menu->highlightersScrollView()->isHidden()) << "a followed highlight cannot be changed";
  EXPECT_TRUE(menu->addViewNoteButton()->isHidden());
  EXPECT_FALSE(menu->copyButton()->isHidden());
  EXPECT_EQ(menu->bookText(), "The pull of the moon draws the oceans into a gentle bulge");
  EXPECT_EQ(app.menuWindow()->frame().height(), menu->totalSize()) << "no room for the hidden rows";

  // Straight from the shared highlight's menu to the own one's: the note row is back.
  app.clickPage(own);
  ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
  ASSERT_TRUE(app.menuShowing());
  EXPECT_TRUE(menu->sharedByLabel()->isHidden());
  EXPECT_FALSE(menu->highlightersScrollView()->isHidden());
  EXPECT_FALSE(menu->addViewNoteButton()->isHidden());
  EXPECT_EQ(menu->addViewNoteButton()->attributedTitle().string(), "Add Note");
  ASSERT_NE(app.swatch(0), nullptr);
  EXPECT_EQ(app.swatch(0)->toolTip().value_or(""), "Delete highlight");
  EXPECT_EQ(app.menuWindow()->frame().height(), menu->totalSize());
}

TEST(ContextMenuRun, ASideLoadedBooksMenuStartsAtCopyWithoutHighlightersNoteOrFlashcards)
{
  TemporaryDirectory home{"side-loaded-menu"};
  DataHome data{home.path() / "data"};
  const auto file = home.path() / "tidepools.epub";
  std::filesystem::copy_file(std::filesystem::path(Bundle::defaultResourcePath()) / "demo-service" / "books" /
                                 "9780000000019.epub",
                             file);
  // The file opened with the application, which copies it into its side-loaded books and
  // opens the one new book once the library lists it (the run's service lists nothing, so
  // the list arrives as the library's update would bring it).
  Menu app({}, [&] {
    const auto manager = ApplicationRun::manager();
    manager->openFiles({URL::fileURL(file.string())});
    ApplicationRun::advance(0.1);
    const auto library = manager->libraryViewModel.lock();
    const auto book = library->libraryService().getBook("tidepools.epub");
    if (book)
      library->_booksInLicense.onNext(library->makeBookViewModels({book}));
    // The first side-loaded book opens with a note on side-loading, which Escape closes.
    ModalScripts::push([](NSWindow& window) { TestEvents::pressKey(window, NSKeyCode::escape); });
    ApplicationRun::advance(3);
    return std::string("tidepools.epub");
  });
  ASSERT_TRUE(app.viewer && app.viewer->book()->isSideLoaded());
  // The page settles once the reader's panels have slid into place.
  ApplicationRun::advance(2);
  app.selectAndWait();
  ASSERT_TRUE(app.menuShowing()) << "a selection still has its menu";
  const auto menu = app.menu();
  for (const auto& [name, view] : std::vector<std::pair<std::string, std::shared_ptr<NSView>>>{
           {"shared by", menu->sharedByLabel()},
           {"colour label", menu->colorLabel()},
           {"swatches", menu->highlightersScrollView()},
           {"note", menu->addViewNoteButton()},
           {"top line", menu->topLine()},
           {"flashcard", menu->createFlashcardButton()}})
    EXPECT_TRUE(view->isHidden()) << name;
  EXPECT_FALSE(menu->copyButton()->isHidden());
  EXPECT_EQ(menu->copyButtonTopConstraint()->constant(), 0) << "the rows start at Copy";
  EXPECT_TRUE(menu->readAloudFromHere()->isEnabled());
  EXPECT_EQ(app.menuWindow()->frame().height(), menu->totalSize());

  // Copy still copies the selection.
  NSPasteboard::general()->clearContents();
  const auto text = menu->bookText();
  ASSERT_TRUE(text && !text->empty());
  app.click(*menu->copyButton());
  ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
  EXPECT_FALSE(app.menuShowing());
  EXPECT_EQ(NSPasteboard::general()->string(NSPasteboardType::string), text);
}

TEST(ContextMenuRun, APdfSelectionsMenuWaitsHalfASecondMoreAndAPageTurnInThatTimeCancelsIt)
{
  Menu app({}, [] {
    return Menu::openBook(library::accountBook("978-9", "Star Charts for Beginners", "9780000000064.pdf"));
  });
  ASSERT_EQ(app.viewer->book()->contentKind(), JQContentKindEnum::pdf);
  const auto window = library::reader("978-9")->view()->window();
  const auto page = app.viewer->currentLocation();
  ASSERT_TRUE(page && window);
  // The framework's PDF pages take no text selection of their own, so the run reports a
  // selection as the viewer does, over a location without a rectangle, whose menu needs
  // no text.
  const auto delegate = app.coordinator->bookReaderDelegate.lock();
  const JQBookTextRange range(*page, JQBookLocation(page->bookId(), page->spineIndex(), page->idref(), 5), 0);
  const auto select = [&] {
    delegate->selectionChanged(true, true, std::make_shared<JQPopupMenuLocation>(app.viewer->view(), NSRect{}), range);
  };
  const double interval = NSEvent::doubleClickInterval();
  select();
  ApplicationRun::advance(interval + 0.45);
  EXPECT_FALSE(app.menuShowing()) << "half a second more after the double-click interval";
  ApplicationRun::advance(interval);
  EXPECT_FALSE(app.menuShowing()) << "then collected again";
  ApplicationRun::advance(0.1);
  ASSERT_TRUE(app.menuShowing());
  EXPECT_EQ(app.menu()->menuLocation(), range.startLocation()) << "read aloud starts at the selection";
  // Back to the reader's window: the menu closes.
  window->makeKeyAndOrderFront({});
  ApplicationRun::advance(0.1);
  ASSERT_FALSE(app.menuShowing());

  // The next page, turned with the arrow key during the half second: no menu.
  select();
  ApplicationRun::advance(interval + 0.2);
  const auto pages = app.viewer->view();
  TestEvents::click(*pages, {pages->bounds().midX(), pages->bounds().midY()});
  TestEvents::pressKey(*window, NSKeyCode::rightArrow);
  ApplicationRun::advance(0);
  ASSERT_NE(app.viewer->currentLocation()->spineIndex(), page->spineIndex()) << "the page turned";
  ApplicationRun::advance(3 * interval + 1);
  EXPECT_FALSE(app.menuShowing());
  EXPECT_EQ(app.menuCoordinator()->menuLocation(), nullptr) << "nothing was prepared";
}

TEST(ContextMenuRun, AMenuHiddenWhileThePageScrollsComesBackUnderTheSelectionAtItsNewPlace)
{
  Menu app;
  app.toPage();
  NSApp->sendAction("toggleContinuousScrolling:", nullptr, {});
  ApplicationRun::advance(2);
  ASSERT_TRUE(app.viewer->continuousScroll());
  app.selectAndWait();
  ASSERT_TRUE(app.menuShowing());
  const auto window = app.menuWindow();
  const CGFloat top = window->frame().maxY();

  ViewerTestHooks::wheel(*app.viewer, 0, -120);
  ApplicationRun::advance(0.1);
  EXPECT_FALSE(window->isVisible()) << "out of the way while the page moves";
  ApplicationRun::advance(0.3);
  ASSERT_TRUE(app.menuShowing()) << "back once the page has settled";
  const auto target = app.menuCoordinator()->menuLocation();
  ASSERT_NE(target, nullptr) << "the selection keeps its menu";
  const NSRect selection =
      target->view()->window()->convertToScreen(target->view()->convertTo(target->targetRect(), nullptr));
  EXPECT_GT(app.menuWindow()->frame().maxY(), top) << "the page moved up, and the menu with it";
  EXPECT_EQ(app.menuWindow()->frame().maxY(), selection.minY()) << "still under the selection";
}

} // namespace
