// The selection menu in runs of the whole application over the demo library: a
// selection's menu, highlighting from it, a highlight's menu, copying, notes, reading
// aloud and the keyboard.
#include "WindowAndTabManager/AccountBook.h"
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/ContextMenuViewController.h"
#include "core/mac/coordinators/Reader/ContextMenuCoordinator.h"
#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/BorderedBasicButton.h"
#include "core/mac/ui/buttons/HighlighterButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/HighlightEventsObserver.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <variant>

namespace {

// A reader window of a demo book installed for the signed-in account, whose store keeps
// the highlights made in it.
struct Menu : SignedIn {
  Menu()
  {
    library::open(std::make_shared<BookViewModel>(library::accountBook("978-1", "The Book of Tides")));
    ApplicationRun::advance(0);
    coordinator = library::reader("978-1")->readerCoordinator;
    viewer = coordinator->lexivaneBookVC.lock();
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
  std::shared_ptr<HighlighterButton> swatch(std::size_t index) const
  {
    const auto swatches = menu()->highlightersView()->subviews();
    return index < swatches.size() ? std::dynamic_pointer_cast<HighlighterButton>(swatches[index]) : nullptr;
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
  const std::string guid = second->highlighter()->getGUID();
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
  EXPECT_EQ(app.swatch(0)->highlighter()->getGUID(), guid);
  EXPECT_EQ(app.swatch(0)->toolTip().value_or(""), "Delete highlight");
  EXPECT_EQ(app.menu()->colorLabel()->stringValue(), second->highlighter()->getLabel());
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
  app.click(*app.menu()->addViewNoteButton());
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(app.menuWindow()->isVisible());
  EXPECT_EQ(eventsNamed("highlight_make"), std::vector<std::string>{"highlight_make has_note=true"})
      << "made as a highlight whose note is edited";
  // The margin opens for the note; the page takes clicks again once it has laid out at
  // its new width.
  ApplicationRun::advance(1);
  ASSERT_TRUE(app.coordinator->bookPanelsCoordinator->splitviewVC()->splitView()->gutterVisible());
  // The selection was highlighted with the active highlighter.
  ViewerTestHooks::click(*app.viewer, {200, 150});
  ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
  ASSERT_TRUE(app.menuWindow() && app.menuWindow()->isVisible()) << "a highlight was made";
  ASSERT_NE(app.swatch(0), nullptr);
  EXPECT_EQ(app.swatch(0)->highlighter()->getGUID(), active->getGUID());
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

} // namespace
