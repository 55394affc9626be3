// The margin under the keyboard, with full keyboard access on: Tab from a note's button
// through its card and on to the next button, where the focus goes after a collapse,
// and the help card's focus proxy.
#include "MarginFixture.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynGutterCardViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"

#include <algorithm>

namespace {

struct FullKeyboardAccess {
  FullKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true); }
  ~FullKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false); }
};

// What the margin asks of the reader's panels, written down.
class RecordingPanels : public BookPanelsCoordinator {
public:
  RecordingPanels() : BookPanelsCoordinator(Partners{}) {}
  void toggleGutterExpanded(const std::shared_ptr<NSObject>& sender) override
  {
    calls.push_back(sender ? "toggle from a button" : "toggle");
  }
  void refreshAskwynMargin() override { calls.push_back("dismiss the card"); }
  std::vector<std::string> calls;
};

using Responders = std::vector<std::shared_ptr<NSResponder>>;

std::shared_ptr<NSResponder> as(const std::shared_ptr<NSView>& view) { return view; }

class MarginKeyboardTest : public MarginTest {
protected:
  // Tab (or Shift-Tab) once; the responder that has the focus then.
  std::shared_ptr<NSResponder> tab(bool back = false)
  {
    TestEvents::pressKey(*window, NSKeyCode::tab, back ? NSEventModifierFlags::shift : NSEventModifierFlags{});
    return window->firstResponder();
  }
  Responders tabs(int count, bool back = false)
  {
    Responders visited;
    for (int step = 0; step < count; ++step)
      visited.push_back(tab(back));
    return visited;
  }

  FullKeyboardAccess access;
};

} // namespace

TEST_F(MarginKeyboardTest, TabGoesFromANoteButtonIntoItsCardItsEditorSaveAndCancelAndOnToTheNextButton)
{
  report({{7, 120, "First"}, {8, 400, "Second"}});
  expand();
  const auto card = cardOf(7);
  ASSERT_TRUE(window->makeFirstResponder(buttonOf(7)));
  EXPECT_EQ(tabs(3), (Responders{as(card->contentView()), as(card->noteTextField()), as(buttonOf(8))}))
      << "into the card, its note, and on";
  EXPECT_EQ(tabs(3, true), (Responders{as(card->noteTextField()), as(card->contentView()), as(buttonOf(7))}));

  // Save and Cancel stand above the editor, yet come after it.
  card->setEditMode(true, false);
  ASSERT_TRUE(window->makeFirstResponder(buttonOf(7)));
  EXPECT_EQ(tabs(5), (Responders{as(card->contentView()), as(card->noteEditTextView()), as(card->saveButton()),
                                 as(card->cancelButton()), as(buttonOf(8))}));
  EXPECT_TRUE(card->inEditMode()) << "with full keyboard access, Tab out of the editor does not save";
  EXPECT_EQ(tabs(5, true), (Responders{as(card->cancelButton()), as(card->saveButton()), as(card->noteEditTextView()),
                                       as(card->contentView()), as(buttonOf(7))}));

  // Cancel, pressed from the keyboard, hands the focus to the card after the button.
  ASSERT_TRUE(window->makeFirstResponder(card->cancelButton()));
  TestEvents::pressKey(*window, NSKeyCode::space);
  EXPECT_FALSE(card->inEditMode());
  EXPECT_EQ(window->firstResponder(), as(card->contentView()));

  // The same walk with the cards on the buttons' left.
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  report({{7, 120, "First"}, {8, 400, "Second"}});
  card->setEditMode(true, false);
  ASSERT_TRUE(window->makeFirstResponder(buttonOf(7)));
  EXPECT_EQ(tabs(5), (Responders{as(card->contentView()), as(card->noteEditTextView()), as(card->saveButton()),
                                 as(card->cancelButton()), as(buttonOf(8))}));
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::leftToRight);
}

TEST_F(MarginKeyboardTest, AfterACollapseTheFocusStaysWithThePressedButtonOrLeavesTheMarginAboveTheTopOne)
{
  report({{7, 120, "First"}, {8, 300, "Second"}, {9, 500, "Third"}});
  expand();
  collapse();
  const struct {
    std::shared_ptr<NSObject> pressed;
    std::shared_ptr<NSView> focused;
    const char* what;
  } cases[] = {
      {buttonOf(9), buttonOf(9), "the third: the view after the second button, its card being hidden"},
      {buttonOf(8), buttonOf(8), "the second"},
      {buttonOf(7), margin->gutterDisclosureButton(), "the top one: the view before the margin's scroll view"},
      {nullptr, margin->gutterDisclosureButton(), "no button"},
      {make<BasicButton>(NSRect{}), margin->gutterDisclosureButton(),
       "a stranger: the view after the lowest button, round to the window's top"},
  };
  for (const auto& each : cases) {
    window->makeFirstResponder(nullptr);
    margin->moveKeyFocus(each.pressed);
    EXPECT_EQ(window->firstResponder(), as(each.focused)) << each.what;
  }
}

TEST_F(MarginKeyboardTest, TheHelpCardsProxyTakesTheFocusForItShowsItOnTheVisibleFormAndPressesForIt)
{
  const auto panels = std::make_shared<RecordingPanels>();
  margin->populate(nullptr, book, panels, highlighters);
  report({{7, 120, "First"}});
  const auto proxy = margin->fakeButton2();
  const auto cardButtonLayer = [this] {
    const auto layer = margin->cardButton()->layer();
    return layer ? layer->borderWidth() : 0;
  };
  ASSERT_TRUE(window->makeFirstResponder(buttonOf(7)));
  const auto withoutCard = tabs(6);
  EXPECT_EQ(std::count(withoutCard.begin(), withoutCard.end(), as(proxy)), 0) << "no card, no proxy";

  auto help = std::dynamic_pointer_cast<AskwynGutterCardViewController>(
      make<NSStoryboard>("Askwyn")->instantiateController("AskwynGutterCardViewController"));
  ASSERT_TRUE(help);
  margin->showCard(help);
  const auto collapsed = tabs(6);
  EXPECT_GT(std::count(collapsed.begin(), collapsed.end(), as(proxy)), 0);
  EXPECT_EQ(std::count(collapsed.begin(), collapsed.end(), as(margin->cardButton())), 0) << "the round button is only seen";
  ASSERT_TRUE(window->makeFirstResponder(proxy));
  EXPECT_GT(cardButtonLayer(), 0) << "the focus is drawn on the collapsed card's button";
  TestEvents::pressKey(*window, NSKeyCode::space);
  EXPECT_EQ(panels->calls, std::vector<std::string>{"toggle"}) << "collapsed: expand the margin";

  expand();
  ASSERT_TRUE(window->makeFirstResponder(buttonOf(7)));
  EXPECT_EQ(cardButtonLayer(), 0) << "a border drawn while collapsed goes when the focus leaves the expanded margin";
  const auto expanded = tabs(8);
  EXPECT_GT(std::count(expanded.begin(), expanded.end(), as(proxy)), 0);
  for (const auto& view : {help->view(), std::static_pointer_cast<NSView>(help->closeButton())})
    EXPECT_TRUE(std::none_of(expanded.begin(), expanded.end(), [&](const auto& responder) { return responder == as(view); }))
        << "the card itself takes no focus";
  ASSERT_TRUE(window->makeFirstResponder(proxy));
  const auto closeLayer = help->closeButton()->layer();
  ASSERT_TRUE(closeLayer);
  EXPECT_GT(closeLayer->borderWidth(), 0) << "the focus is drawn on the card's close button";
  TestEvents::pressKey(*window, NSKeyCode::space);
  EXPECT_EQ(panels->calls, (std::vector<std::string>{"toggle", "dismiss the card"})) << "expanded: dismiss the card";
  ASSERT_TRUE(window->makeFirstResponder(buttonOf(7)));
  EXPECT_EQ(closeLayer->borderWidth(), 0);
}
