// The keyboard's way through the study questions under full keyboard access, in runs of
// the whole application: the nudge's Open and Close; the help card, which takes no
// focus; a set's button in the margin; and the preference pane's switches, info button
// and Learn More.
#include "AskwynRun.h"

#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"

using namespace askwyn_run;

namespace {

struct FullKeyboardAccess {
  FullKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true); }
  ~FullKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false); }
};

// The responders Tab (or Shift-Tab) visits, from the one that has the focus now.
std::vector<std::shared_ptr<NSResponder>> walk(NSWindow& window, int steps, NSEventModifierFlags modifiers = {})
{
  std::vector<std::shared_ptr<NSResponder>> visited;
  for (int i = 0; i < steps; ++i) {
    TestEvents::pressKey(window, NSKeyCode::tab, modifiers);
    visited.push_back(window.firstResponder());
  }
  return visited;
}

bool visits(const std::vector<std::shared_ptr<NSResponder>>& visited, const std::shared_ptr<NSView>& view)
{
  return std::find(visited.begin(), visited.end(), std::static_pointer_cast<NSResponder>(view)) != visited.end();
}

bool inside(const std::shared_ptr<NSResponder>& responder, const std::shared_ptr<NSView>& container)
{
  for (auto view = std::dynamic_pointer_cast<NSView>(responder); view; view = view->superview())
    if (view == container)
      return true;
  return false;
}

} // namespace

TEST(AskwynKeyboardRun, TheHelpCardTakesNoFocusAndTheNudgesOpenAndCloseDo)
{
  FullKeyboardAccess access;
  Questions app;
  app.open();
  app.untilManifest();
  advance(1.5);
  const auto help = std::dynamic_pointer_cast<AskwynGutterCardViewController>(app.margin()->cardVC());
  ASSERT_TRUE(help);
  app.askwyn()->askwynAAPopoverVC()->hide();
  app.window()->makeKeyAndOrderFront(nullptr);
  const auto round = walk(*app.window(), 60);
  EXPECT_TRUE(std::none_of(round.begin(), round.end(),
                           [&](const auto& responder) { return inside(responder, help->view()); }))
      << "no view of the help card takes the focus";

  app.goTo(checkAt);
  advance(2.5);
  ASSERT_TRUE(app.nudgeShown());
  app.askwyn()->askwynTooltipVC()->hide();
  advance(1.5);
  app.askwyn()->askwynTooltipVC()->hide();
  const auto withNudge = walk(*app.window(), 80);
  EXPECT_TRUE(visits(withNudge, app.nudge().openButton())) << "Open";
  EXPECT_TRUE(visits(withNudge, app.nudge().closeButton())) << "Close";
  EXPECT_FALSE(visits(withNudge, app.nudge().titleTextField())) << "the title is only read";

  // Return on the focused Close closes the nudge.
  ASSERT_TRUE(app.window()->makeFirstResponder(app.nudge().closeButton()));
  TestEvents::pressKey(*app.window(), NSKeyCode::space);
  advance(0.5);
  EXPECT_FALSE(app.nudgeShown());
}

TEST(AskwynKeyboardRun, ThePanesSwitchesInfoButtonAndLearnMoreAreOnTabsWay)
{
  FullKeyboardAccess access;
  Questions app;
  app.open();
  app.untilManifest();
  advance(1.5);
  const auto preferences = app.coordinator->preferencesCoordinator;
  bool seen = false;
  ModalScripts::push([&](NSWindow& window) {
    seen = true;
    const auto pane = std::dynamic_pointer_cast<AskwynPreferencesViewController>(preferences->askwynPreferencesVC());
    ASSERT_TRUE(pane);
    const auto round = walk(window, 30);
    EXPECT_TRUE(visits(round, pane->showAskwynQuestionsButton()));
    EXPECT_TRUE(visits(round, pane->displayNudgeForEachButton()));
    EXPECT_TRUE(visits(round, pane->nudgeTooltipButton()));
    EXPECT_TRUE(visits(round, pane->learnMoreButton()));

    // Space on a focused switch turns it.
    ASSERT_TRUE(window.makeFirstResponder(pane->displayNudgeForEachButton()));
    TestEvents::pressKey(window, NSKeyCode::space);
    EXPECT_EQ(pane->displayNudgeForEachButton()->state(), NSControlStateValue::off);
    window.performClose({});
  });
  preferences->showReaderPreferences(ReaderPreferencesTab::askwyn);
  advance(0.5);
  ASSERT_TRUE(seen);
  EXPECT_FALSE(BookState(questionsBook).getBool(AskwynCoordinator::showInReaderKey, true));
}

TEST(AskwynKeyboardRun, TheMarginButtonOfASetTakesTheFocusBringsItsCardIntoViewAndOpensTheSet)
{
  FullKeyboardAccess access;
  Questions app;
  app.open();
  app.untilManifest();
  advance(1.5);
  app.askwyn()->askwynAAPopoverVC()->hide();
  app.panels->refreshAskwynMargin();
  app.panels->toggleGutterExpanded();
  advance(1.0);
  app.goTo(practiceAt);
  advance(1.0);
  const auto margin = app.margin();
  const auto entry = margin->buttonMap().find({app.token("set-1").id, GutterViewController::PoiType::askwyn});
  ASSERT_NE(entry, margin->buttonMap().end());
  const auto button = entry->second.button;
  const auto card = app.card("set-1");
  ASSERT_TRUE(card);

  app.window()->makeFirstResponder(nullptr);
  const auto round = walk(*app.window(), 120);
  EXPECT_TRUE(visits(round, button)) << "Tab reaches the set's button in the margin";
  EXPECT_TRUE(std::none_of(round.begin(), round.end(),
                           [&](const auto& responder) { return inside(responder, card->view()); }))
      << "the card itself takes no focus: its button opens the set from the margin's";

  ASSERT_TRUE(app.window()->makeFirstResponder(button));
  const auto cardVisible = [&] {
    const NSRect frame = card->view()->frame();
    const NSRect visible = margin->scrollView()->documentVisibleRect();
    return frame.minY() >= visible.minY() && frame.maxY() <= visible.maxY();
  };
  EXPECT_TRUE(cardVisible());
  advance(2.0);
  EXPECT_TRUE(cardVisible()) << "and again two seconds later";
  TestEvents::pressKey(*app.window(), NSKeyCode::space);
  advance(1.0);
  EXPECT_EQ(app.panels->trailingPanelType(), TrailingPanelType::askwyn) << "Space opens the set";
  EXPECT_TRUE(app.lastLoad().ends_with("/askwyn/978-1/set-1.html")) << app.lastLoad();
}
