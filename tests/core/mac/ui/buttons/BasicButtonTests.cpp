#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSTrackingArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A button in a key window with every stream written down.
struct ButtonFixture : ::testing::Test {
  ButtonFixture()
  {
    TestEvents::resetClickCounter();
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    button = kit.add(make<BasicButton>(NSRect{20, 20, 100, 30}));
    button->setTitle("Open");
    button->pressed().subscribe([this] { log.push_back("pressed"); });
    button->focusChange().subscribe([this](bool f) { log.push_back(f ? "focus" : "unfocus"); });
    button->tabPressed().subscribe([this] { log.push_back("tab"); });
    button->backTabPressed().subscribe([this] { log.push_back("backtab"); });
    button->leftArrowPressed().subscribe([this] { log.push_back("left"); });
    button->rightArrowPressed().subscribe([this] { log.push_back("right"); });
    button->upArrowPressed().subscribe([this] { log.push_back("up"); });
    button->downArrowPressed().subscribe([this] { log.push_back("down"); });
    button->enteredTrackingArea().subscribe([this] { log.push_back("entered"); });
    button->leftTrackingArea().subscribe([this](NSPoint p) {
      log.push_back("left area " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    });
  }
  ~ButtonFixture() override { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true); }

  KitWindow kit;
  std::shared_ptr<BasicButton> button;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(ButtonFixture, ANewButtonHasItsDefaultsAndIsItsOwnTarget)
{
  EXPECT_TRUE(button->acceptsFirstResponder());
  EXPECT_FALSE(button->useBasicFocusMe() || button->overrideTabHandling() || button->overrideArrowHandling());
  EXPECT_FALSE(button->isRTOL());
  EXPECT_EQ(button->backgroundColor(), paletteDefaultBackground());
  EXPECT_EQ(button->borderColor(), paletteDefaultBackground());
  EXPECT_EQ(button->target(), button);
  EXPECT_EQ(button->action(), std::optional<std::string>("takeAction"));
  EXPECT_EQ(button->layer(), nullptr);
  EXPECT_EQ(button->rotorItemLabel(), "Open");
  EXPECT_EQ(button->rotorItemElement(), button->cell());

  // performClick ends in the press like every other source.
  button->performClick({});
  EXPECT_EQ(log, Log{"pressed"});
  EXPECT_EQ(button->state(), NSControlStateValue::on);
}

TEST_F(ButtonFixture, ASingleClickPressesOnceAfterTheDoubleClickIntervalAndTogglesTheStateOnce)
{
  TestEvents::click(*button, {50, 15});
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_TRUE(log.empty()) << "not yet";
  EXPECT_TRUE(button->hasPendingPress());
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  EXPECT_EQ(log, Log{"pressed"});
  EXPECT_EQ(button->state(), NSControlStateValue::on);
  advanceClock(5);
  EXPECT_EQ(log, Log{"pressed"});

  // Mixed stays mixed.
  button->setAllowsMixedState(true);
  button->setState(NSControlStateValue::mixed);
  button->performClick({});
  EXPECT_EQ(button->state(), NSControlStateValue::mixed);
}

TEST_F(ButtonFixture, ADoubleClickPressesOnceAtItsSecondReleaseAndFurtherClicksEachOnce)
{
  EXPECT_EQ(TestEvents::click(*button, {50, 15}), 1);
  advanceClock(0.1);
  EXPECT_EQ(TestEvents::click(*button, {50, 15}), 2);
  EXPECT_EQ(log, Log{"pressed"});
  advanceClock(2);
  EXPECT_EQ(log, Log{"pressed"}) << "the first click's timer was cancelled";
  EXPECT_EQ(button->state(), NSControlStateValue::on);

  // A fast stepping click series counts every click after the first.
  log.clear();
  TestEvents::resetClickCounter();
  TestEvents::click(*button, {50, 15});
  TestEvents::click(*button, {50, 15});
  TestEvents::click(*button, {50, 15});
  TestEvents::click(*button, {50, 15});
  advanceClock(2);
  EXPECT_EQ(log, (Log{"pressed", "pressed", "pressed"}));
}

// A person who types straight after a click means the click: the press comes at once,
// and the key goes where the press sent the keyboard.
TEST_F(ButtonFixture, AKeyWhileAClickWaitsTakesThePressAtOnceAndReachesWhatItShows)
{
  const auto field = kit.add(make<NSTextField>(NSRect{20, 80, 150, 22}));
  button->pressed().subscribe([&] { button->window()->makeFirstResponder(field); });
  TestEvents::click(*button, {50, 15});
  ASSERT_TRUE(button->hasPendingPress());
  TestEvents::keyDown(*button->window(), 0, {}, false, "a");
  EXPECT_EQ(log, Log{"pressed"});
  EXPECT_FALSE(button->hasPendingPress());
  EXPECT_EQ(field->stringValue(), "a");
  advanceClock(2);
  TestEvents::keyDown(*button->window(), 0, {}, false, "b");
  EXPECT_EQ(log, Log{"pressed"}) << "the click's timer was cancelled; later keys press nothing";
  EXPECT_EQ(field->stringValue(), "ab");
}

TEST_F(ButtonFixture, PressingDraggingOutAndReleasingPublishesNothingAndClearsTheHighlight)
{
  TestEvents::mouseDown(*button, {50, 15});
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_TRUE(button->haveMouseDown());
  button->mouseDragged(NSEvent::mouseEvent(NSEventType::leftMouseDragged, {300, 200}, {}, 0, kit.window, 1));
  EXPECT_FALSE(button->isHighlighted());
  button->mouseDragged(NSEvent::mouseEvent(NSEventType::leftMouseDragged, {70, 35}, {}, 0, kit.window, 1));
  EXPECT_TRUE(button->isHighlighted()) << "back inside";
  button->mouseUp(NSEvent::mouseEvent(NSEventType::leftMouseUp, {300, 200}, {}, 0, kit.window, 1));
  EXPECT_FALSE(button->isHighlighted());
  advanceClock(2);
  EXPECT_TRUE(log.empty());

  // A release that no press on this button began does nothing.
  button->mouseUp(NSEvent::mouseEvent(NSEventType::leftMouseUp, {70, 35}, {}, 0, kit.window, 1));
  advanceClock(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonFixture, ADisabledButtonPressesFromNoSourceEvenFromAPendingClick)
{
  TestEvents::click(*button, {50, 15});
  button->setEnabled(false);
  advanceClock(2);
  button->performClick({});
  button->keyDown(NSEvent::keyEvent(NSEventType::keyDown, {}, 0, kit.window, " ", " ", false, NSKeyCode::space));
  button->keyUp(NSEvent::keyEvent(NSEventType::keyUp, {}, 0, kit.window, " ", " ", false, NSKeyCode::space));
  EXPECT_TRUE(std::find(log.begin(), log.end(), "pressed") == log.end());
  EXPECT_EQ(button->state(), NSControlStateValue::off);
}

TEST_F(ButtonFixture, ReturnAndSpacePressOnReleaseOnly)
{
  ASSERT_TRUE(kit.window->makeFirstResponder(button));
  for (auto key : {NSKeyCode::returnKey, NSKeyCode::space}) {
    log.clear();
    TestEvents::keyDown(*kit.window, key);
    TestEvents::keyDown(*kit.window, key, {}, true);
    EXPECT_TRUE(log.empty()) << key << " held";
    EXPECT_TRUE(button->haveKeyDown());
    TestEvents::keyUp(*kit.window, key);
    EXPECT_EQ(log, Log{"pressed"}) << key;
    EXPECT_FALSE(button->haveKeyDown());
  }
  EXPECT_TRUE(kit.content->passed.empty()) << "both keys are the button's own";
}

TEST_F(ButtonFixture, TabAndArrowsArePublishedOnlyUnderTheirFlags)
{
  auto next = kit.add(make<BasicButton>(NSRect{200, 20, 100, 30}));
  button->setNextKeyView(next);
  next->setNextKeyView(button);
  ASSERT_TRUE(kit.window->makeFirstResponder(button));
  log.clear();

  // Without the flags: arrows pass on to NSButton and beyond, Tab moves the key view.
  TestEvents::pressKey(*kit.window, NSKeyCode::leftArrow);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(kit.content->passed.empty()) << "the arrow went up the chain";
  kit.content->passed.clear();
  TestEvents::pressKey(*kit.window, NSKeyCode::tab);
  EXPECT_TRUE(log.empty() || log == Log{"unfocus"}) << "Tab is not published";
  EXPECT_EQ(kit.content->passed, (Log{"down 48", "up 48"})) << "both go on to NSButton and up the chain";

  ASSERT_TRUE(kit.window->makeFirstResponder(button));
  log.clear();
  kit.content->passed.clear();
  button->setOverrideTabHandling(true);
  button->setOverrideArrowHandling(true);
  TestEvents::pressKey(*kit.window, NSKeyCode::tab);
  TestEvents::pressKey(*kit.window, NSKeyCode::tab, NSEventModifierFlags::shift);
  for (auto key : {NSKeyCode::leftArrow, NSKeyCode::rightArrow, NSKeyCode::upArrow, NSKeyCode::downArrow})
    TestEvents::pressKey(*kit.window, key);
  EXPECT_EQ(log, (Log{"tab", "backtab", "left", "right", "up", "down"}));
  EXPECT_EQ(kit.window->firstResponder(), button) << "Tab did not move the focus";
  EXPECT_TRUE(kit.content->passed.empty());
}

class FocusBorder : public ButtonFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FocusBorder, ShowsFiveOutsideTheButtonOnlyWithFullKeyboardAccess)
{
  const bool fullKeyboardAccess = GetParam();
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(fullKeyboardAccess);
  button->setUseBasicFocusMe(true);
  ASSERT_TRUE(kit.window->makeFirstResponder(button));
  EXPECT_EQ(log, Log{"focus"});
  if (!fullKeyboardAccess) {
    EXPECT_EQ(button->externalBorder(), nullptr) << "a focus by click shows no border";
    return;
  }
  auto border = button->externalBorder();
  ASSERT_TRUE(border);
  EXPECT_EQ(border->frame(), (NSRect{-5, -5, 110, 40}));
  EXPECT_FALSE(button->layer()->masksToBounds());
  EXPECT_EQ(border->cornerRadius(), 8);
  EXPECT_GT(border->borderWidth(), 0);
  EXPECT_EQ(border->animationKeys(), std::vector<std::string>{"color and width"});
  kit.window->makeFirstResponder(nullptr);
  EXPECT_EQ(button->externalBorder(), border) << "kept for later";
  EXPECT_EQ(border->borderWidth(), 0);
  EXPECT_TRUE(near(*border->borderColor(), paletteDefaultBackground()->cgColor()));
  EXPECT_EQ(log, (Log{"focus", "unfocus"}));
}

INSTANTIATE_TEST_SUITE_P(FullKeyboardAccess, FocusBorder, ::testing::Bool());

TEST_F(ButtonFixture, LayerPropertiesTurnTheLayerOnAndARedrawRestoresThem)
{
  button->setCornerRadius(6);
  ASSERT_TRUE(button->layer());
  button->setBorderWidth(1);
  button->setBackgroundColor(paletteBrandSecondary());
  auto layer = button->layer();
  EXPECT_EQ(layer->cornerRadius(), 6);
  EXPECT_TRUE(near(*layer->backgroundColor(), paletteBrandSecondary()->cgColor()));
  layer->setBorderWidth(7);
  button->draw(button->bounds());
  EXPECT_EQ(layer->borderWidth(), 1);
}

TEST_F(ButtonFixture, AccessibilityLabelHelpAndSlideOverTooltips)
{
  EXPECT_EQ(button->accessibilityLabel(), std::nullopt) << "a missing label stays missing";
  EXPECT_EQ(button->accessibilityTitle(), std::optional<std::string>("Open")) << "screen readers still hear the title";
  button->setAccessibilityLabel(std::string());
  EXPECT_EQ(button->accessibilityLabel(), std::optional<std::string>("Open"));
  button->setTitle("");
  EXPECT_EQ(button->accessibilityLabel(), std::optional<std::string>(""));

  button->setToolTip("Open the book");
  EXPECT_EQ(button->accessibilityHelp(), std::optional<std::string>("Open the book"));
  button->hideTooltipForSlideOver(true);
  button->hideTooltipForSlideOver(true);
  EXPECT_FALSE(button->toolTip());
  EXPECT_FALSE(button->accessibilityHelp());
  button->hideTooltipForSlideOver(false);
  EXPECT_EQ(button->toolTip(), std::optional<std::string>("Open the book"));
  EXPECT_FALSE(button->savedTooltip());

  button->setIsOn(true);
  EXPECT_EQ(button->state(), NSControlStateValue::on);
  EXPECT_EQ(std::any_cast<int>(button->accessibilityValue()), 1);
  button->setRadioAccessibility("Sepia");
  EXPECT_EQ(button->accessibilityRole(), NSAccessibilityRadioButtonRole);
  EXPECT_EQ(button->accessibilityLabel(), std::optional<std::string>("Sepia"));
  EXPECT_EQ(button->toolTip(), std::optional<std::string>("Sepia"));
}

TEST_F(ButtonFixture, AnAppearanceChangeIsPublishedOnALaterTurn)
{
  int changes = 0;
  button->effectiveAppearanceChanged().subscribe([&changes] { ++changes; });
  button->viewDidChangeEffectiveAppearance();
  EXPECT_EQ(changes, 0);
  advanceClock(0);
  EXPECT_EQ(changes, 1);
}

// Mouse-over looks

int modeAreas(const BasicButton& button)
{
  int n = 0;
  for (const auto& area : button.trackingAreas())
    if (area->userInfo() && area->userInfo()->count("mode"))
      ++n;
  return n;
}

std::shared_ptr<NSColor> titleColor(const NSButton& button)
{
  auto value = button.attributedTitle().attribute(NSAttributedString::Key::foregroundColor, 0);
  return value.has_value() ? std::any_cast<std::shared_ptr<NSColor>>(value) : nullptr;
}

struct MouseOver : ButtonFixture {
  void enter() { TestEvents::moveMouse(*kit.window, {70, 35}); }
  void leave() { TestEvents::moveMouse(*kit.window, {380, 280}); }
};

TEST_F(MouseOver, ATextButtonSwapsBackgroundAndTitleAndRestoresThem)
{
  button->setupTextButton("Library", NSTextAlignment::left, paletteBrighterText(), paletteDeleteBackground(),
                          paletteAllOnes(), paletteBrandSecondary(), 5, systemFont14());
  EXPECT_EQ(button->frame().height(), 32);
  EXPECT_FALSE(button->isBordered());
  EXPECT_EQ(button->toolTip(), std::optional<std::string>("Library"));
  EXPECT_EQ(button->cornerRadius(), 5);
  EXPECT_EQ(titleColor(*button), paletteBrighterText());
  EXPECT_EQ(modeAreas(*button), 1);

  enter();
  EXPECT_EQ(button->backgroundColor(), paletteBrandSecondary());
  EXPECT_EQ(titleColor(*button), paletteAllOnes());
  EXPECT_EQ(button->title(), "Library");
  leave();
  EXPECT_EQ(button->backgroundColor(), paletteDeleteBackground());
  EXPECT_EQ(titleColor(*button), paletteBrighterText());

  // Disabled: entering changes nothing, leaving still restores.
  enter();
  button->setEnabled(false);
  leave();
  EXPECT_EQ(button->backgroundColor(), paletteDeleteBackground());
  enter();
  EXPECT_EQ(button->backgroundColor(), paletteDeleteBackground());
  EXPECT_EQ(titleColor(*button), paletteBrighterText());
}

TEST_F(MouseOver, ALaterLookReplacesTheEarlierTrackingButLeavesForeignAreas)
{
  auto foreign = std::make_shared<NSTrackingArea>(
      button->bounds(), NSTrackingAreaOptions{NSTrackingAreaOptions::mouseEnteredAndExited}, button,
      NSTrackingArea::UserInfo{{"other", 1}});
  button->addTrackingArea(foreign);
  button->setupTextButton("Library", NSTextAlignment::center, paletteBrighterText(), paletteDeleteBackground(),
                          paletteAllOnes(), paletteBrandSecondary(), 4, systemFont14());
  button->setupMouseOverBackground(paletteHexE65E15(), paletteCircleOver());
  EXPECT_EQ(modeAreas(*button), 1);
  EXPECT_EQ(button->trackingAreas().size(), 2u) << "the foreign area stays";
  enter();
  EXPECT_EQ(button->backgroundColor(), paletteCircleOver());
  EXPECT_EQ(titleColor(*button), paletteBrighterText()) << "the title no longer changes";
  leave();
  EXPECT_EQ(button->backgroundColor(), paletteHexE65E15());
  button->removeMouseTracking();
  EXPECT_EQ(modeAreas(*button), 0);
  EXPECT_EQ(button->trackingAreas().size(), 1u);
}

TEST_F(MouseOver, ALargeTextButtonChangesOnlyItsBackground)
{
  button->setupLargeTextButton("Sign in", paletteAllOnes(), paletteBrandSecondary(), paletteHexE65E15(),
                               systemFont14());
  EXPECT_EQ(button->frame().height(), 40);
  EXPECT_EQ(button->cornerRadius(), 4);
  EXPECT_FALSE(button->toolTip());
  enter();
  EXPECT_EQ(button->backgroundColor(), paletteHexE65E15());
  EXPECT_EQ(titleColor(*button), paletteAllOnes());
  leave();
  EXPECT_EQ(button->backgroundColor(), paletteBrandSecondary());
}

TEST_F(MouseOver, TextColourModeChangesTheTitleEvenWhenDisabled)
{
  button->setupMouseOverTextColor("Help", paletteBrighterText(), paletteBrandSecondary(), systemFont14());
  button->setEnabled(false);
  enter();
  EXPECT_EQ(titleColor(*button), paletteBrandSecondary());
  leave();
  EXPECT_EQ(titleColor(*button), paletteBrighterText());
}

TEST_F(MouseOver, AlternateImagesAndTheCompanionLabelSwapAndSwapBack)
{
  auto normal = std::make_shared<NSImage>(NSSize{10, 10});
  auto over = std::make_shared<NSImage>(NSSize{12, 12});
  button->setImage(normal);
  button->setAlternateImage(over);
  button->trackAlternateImageOnMouseOver();
  enter();
  EXPECT_EQ(button->image(), over);
  leave();
  EXPECT_EQ(button->image(), normal);
  EXPECT_EQ(button->alternateImage(), over);

  auto label = kit.add(make<NSTextField>(NSRect{20, 60, 100, 20}));
  button->setupMouseOverImageAndLabel(label, NSAttributedString("Books"), NSAttributedString("All books"));
  EXPECT_EQ(label->stringValue(), "") << "nothing changes at set-up";
  enter();
  EXPECT_EQ(button->image(), over);
  EXPECT_EQ(label->stringValue(), "All books");
  leave();
  EXPECT_EQ(button->image(), normal);
  EXPECT_EQ(label->stringValue(), "Books");
}

TEST_F(MouseOver, DelegateAndCircleModesPublishTheirEvents)
{
  button->trackMouseForDelegate();
  enter();
  EXPECT_EQ(log, Log{"entered"});
  EXPECT_FALSE(button->circleBehindImage());
  leave();
  EXPECT_EQ(log, (Log{"entered", "left area 380,280"}));

  log.clear();
  button->trackCircleOnMouseOver();
  enter();
  EXPECT_TRUE(button->circleBehindImage());
  leave();
  EXPECT_FALSE(button->circleBehindImage());
  EXPECT_EQ(log, (Log{"entered", "left area 380,280"}));
}

TEST_F(MouseOver, SelectingRestylesWithTheSelectedColoursAndOneArea)
{
  button->setTitle("Recent");
  button->setSelected(true);
  EXPECT_EQ(button->backgroundColor(), paletteBrandSecondary());
  EXPECT_EQ(titleColor(*button), paletteAllOnes());
  button->setSelected(false);
  EXPECT_EQ(button->backgroundColor(), paletteDeleteBackground());
  EXPECT_EQ(titleColor(*button), paletteBrighterText());
  EXPECT_EQ(button->cornerRadius(), 4);
  EXPECT_EQ(button->title(), "Recent");
  EXPECT_EQ(modeAreas(*button), 1);
}

TEST_F(MouseOver, APlainTextButtonInstallsNoTracking)
{
  button->setupPlainTextButton("Cancel", paletteBrighterText(), systemFont14(), paletteDeleteBackground());
  EXPECT_EQ(button->frame().height(), 32);
  EXPECT_EQ(button->cornerRadius(), 6);
  EXPECT_EQ(modeAreas(*button), 0);
  EXPECT_FALSE(button->toolTip());
}

} // namespace
