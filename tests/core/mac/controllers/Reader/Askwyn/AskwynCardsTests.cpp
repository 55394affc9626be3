// The study questions' cards, nudge, popovers and panes as a reader meets them: their
// texts, colours and spoken labels, what their buttons do, and what takes focus.
#include "support/ImageButtonLook.h"
#include "core/mac/ColorTestSupport.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynAAPopoverViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynGutterCardViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynGutterItemViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNotAvailablePreferencesViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNudgeViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynPreferencesViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynTooltipViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynUnavilableToastViewController.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSWindowController.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"
#include "platform/lexivane/viewer/JQContentPoiAskwyn.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const JQAskwynEnrichmentToken practice{1}, check{2};

// A coordinator whose model knows two sets, and which notes what is asked of it.
class ScriptedCoordinator : public AskwynCoordinator {
public:
  ScriptedCoordinator() : AskwynCoordinator(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, std::nullopt)
  {
    askwynViewModel()->enrichments = std::make_shared<JQAskwynEnrichmentCollection>(
        std::vector<JQAskwynEnrichmentCollection::Set>{{"p", "assessments", "formative", 3, ""},
                                                        {"k", "assessments", "summative", 4, ""}});
  }
  void states(std::map<std::int32_t, std::int32_t> states)
  {
    askwynViewModel()->askwynStatusCollection = std::make_shared<JQAskwynEnrichmentStatusCollection>(std::move(states));
  }
  void openPanel(std::optional<JQAskwynEnrichmentToken> token) override
  {
    calls.push_back("open " + (token ? std::to_string(token->id) : std::string("list")));
  }
  void closeNudge(JQAskwynEnrichmentToken token) override { calls.push_back("close " + std::to_string(token.id)); }
  void closeGutterCard() override { calls.push_back("close card"); }
  bool isNudgeForEachQuestionOn() override { return gateOn; }
  bool isShowInReaderOn() override { return nudgesOn; }
  void setNudgeForEachQuestion(bool on) override
  {
    calls.push_back(std::string("show ") + (on ? "on" : "off"));
    gateOn = on;
  }
  void setShowInReader(bool on) override { calls.push_back(std::string("nudge ") + (on ? "on" : "off")); }

  std::vector<std::string> calls;
  bool gateOn = true;
  bool nudgesOn = true;
};

template <class T>
std::shared_ptr<T> scene(const char* identifier)
{
  auto controller = std::dynamic_pointer_cast<T>(make<NSStoryboard>("Askwyn")->instantiateController(identifier));
  controller->loadViewIfNeeded();
  return controller;
}

class AskwynCardsTest : public testing::Test {
protected:
  void SetUp() override
  {
    registerUIKitScenes();
    registerReaderPanelScenes();
    // Announcements are posted on the main window.
    window->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override { window->close(); }
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }
  static std::vector<std::string> spoken() { return AnnouncementLog::announcements(); }

  std::shared_ptr<ScriptedCoordinator> coordinator = std::make_shared<ScriptedCoordinator>();
  std::shared_ptr<NSWindow> window = make<NSWindow>(NSRect{50, 50, 300, 200});
};

bool sameCardColor(const std::shared_ptr<NSColor>& a, const std::shared_ptr<NSColor>& b)
{
  return a && b && a->isEqual(*b);
}

} // namespace

TEST_F(AskwynCardsTest, TheMarginCardShowsItsSetsStatusColourAndActionAndMovesItsButtonForNoStatus)
{
  const struct {
    std::optional<std::int32_t> state;
    std::shared_ptr<NSColor> color;
    std::optional<std::string> status;
    const char* action;
    CGFloat buttonTop;
  } cases[] = {
      {2, NSColor::systemRed(), "Incorrect", "Retry Practice Questions", 39},
      {3, fromHex("048A04"), "Correct", "Review Practice Questions", 39},
      {7, NSColor::gray(), std::nullopt, "Start Practice Questions", 20},
      {std::nullopt, NSColor::gray(), std::nullopt, "Start Practice Questions", 20},
  };
  const auto card = scene<AskwynGutterItemViewController>("AskwynGutterItemViewController");
  int actions = 0;
  for (const auto& each : cases) {
    if (each.state)
      coordinator->states({{practice.id, *each.state}});
    else
      coordinator->askwynViewModel()->askwynStatusCollection = nullptr;
    card->configure(coordinator, practice, [&](auto) { ++actions; }, [] {});
    const auto where = each.state ? std::to_string(*each.state) : std::string("unknown");
    EXPECT_TRUE(sameCardColor(card->colorLine()->backgroundColor(), each.color)) << where;
    EXPECT_EQ(card->statusLabel()->isHidden(), !each.status) << where;
    if (each.status) {
      EXPECT_EQ(card->statusLabel()->stringValue(), *each.status) << where;
      EXPECT_EQ(card->colorLine()->accessibilityLabel(), each.status) << where;
    }
    EXPECT_EQ(card->viewInPanelButton()->title(), each.action) << where;
    EXPECT_EQ(card->viewInPanelTopConstraint()->constant(), each.buttonTop) << where;
    EXPECT_TRUE(card->enrichmentTextView()->isHidden());
  }
  EXPECT_EQ(card->view()->accessibilityLabel(), "Start 3 Practice Questions in Libravo Askwyn");

  // Rebinding never piles up: one press, one action, for the button and the card alike.
  card->update(practice);
  card->update(practice);
  card->viewInPanelButton()->takeAction();
  card->contentView()->takeAction();
  EXPECT_EQ(actions, 2);
  EXPECT_FALSE(card->viewInPanelButton()->acceptsFirst());
  EXPECT_EQ(card->focusView(), card->viewInPanelButton());

  // A card reused for another set keeps no trace of the first.
  std::optional<JQAskwynEnrichmentToken> pressed;
  coordinator->states({{check.id, 1}});
  card->configure(coordinator, check, [&](auto token) { pressed = token; }, [] {});
  card->viewInPanelButton()->takeAction();
  EXPECT_EQ(pressed, std::optional(check));
  EXPECT_EQ(card->viewInPanelButton()->title(), "Knowledge Check");
  EXPECT_TRUE(sameCardColor(card->colorLine()->backgroundColor(), fromHex("007FAD")));

  // Hover swaps the shadows; the height stays when the width changes.
  card->theView()->enteredTrackingArea().send();
  EXPECT_EQ(card->theView()->shadow(), card->hoverDropShadow());
  card->theView()->leftTrackingArea().send();
  EXPECT_EQ(card->theView()->shadow(), card->normalDropShadow());
  const auto height = card->view()->frame().height();
  EXPECT_EQ(card->resizeToWidth(260), height);
  EXPECT_EQ(card->view()->frame().width(), 260);

  // Without a coordinator the card stays as it is and answers no title.
  coordinator.reset();
  EXPECT_EQ(card->update(practice), "");
  EXPECT_EQ(card->viewInPanelButton()->title(), "Knowledge Check");
}

TEST_F(AskwynCardsTest, TheNudgeSpeaksItsSetAndItsButtonsOrTheCardReportToTheCoordinator)
{
  const auto nudge = scene<AskwynNudgeViewController>("AskwynNudgeViewController");
  nudge->setDelegate(coordinator);
  coordinator->states({{check.id, 0}});
  AnnouncementLog::clear();
  EXPECT_EQ(nudge->populate(JQContentPoiAskwyn(300, check, 0, 0, 4), nullptr), "Knowledge Check");
  EXPECT_EQ(spoken(), std::vector<std::string>{"Libravo Askwyn Knowledge Check available (Incomplete)"});
  EXPECT_EQ(nudge->titleTextField()->stringValue(), "Knowledge Check");
  EXPECT_EQ(nudge->statusTextField()->stringValue(), "Incomplete");
  EXPECT_EQ(nudge->outerBox()->accessibilityLabel(), "Knowledge Check toast");
  EXPECT_EQ(nudge->closeButton()->accessibilityLabel(), "Close Knowledge Check toast");
  EXPECT_EQ(nudge->openButton()->accessibilityLabel(), "Show Askwyn");
  EXPECT_EQ(nudge->openButton()->toolTip(), "Open (Incomplete) Knowledge Check in Libravo Askwyn");
  EXPECT_FALSE(nudge->titleTextField()->acceptsFirst());

  nudge->innerView()->takeAction();
  EXPECT_EQ(coordinator->calls, (std::vector<std::string>{"close 2", "open 2"})) << "a click anywhere opens";
  coordinator->calls.clear();
  nudge->closeButton()->takeAction();
  EXPECT_EQ(coordinator->calls, std::vector<std::string>{"close 2"});

  // Hover lowers the shadow and shows a pointing hand; leaving restores both.
  nudge->innerView()->enteredTrackingArea().send();
  EXPECT_FLOAT_EQ(nudge->innerView()->shadowOpacity(), 0.6f);
  nudge->innerView()->leftTrackingArea().send();
  EXPECT_FLOAT_EQ(nudge->innerView()->shadowOpacity(), 0.8f);

  // Without a status collection the set is announced without one.
  coordinator->askwynViewModel()->askwynStatusCollection = nullptr;
  AnnouncementLog::clear();
  nudge->populate(JQContentPoiAskwyn(300, practice, 0, 1, 3), nullptr);
  EXPECT_EQ(spoken(), std::vector<std::string>{"Libravo Askwyn Practice Questions available"});
}

// The coordinator tells the nudge it has appeared before the reader lays out its strip
// and slides it in: the spoken Open control, which covers the status icon too, stands
// where the button and the icon are drawn at each step, not where they stood then.
TEST_F(AskwynCardsTest, TheNudgesSpokenOpenControlCoversItsIconWhereBothAreDrawn)
{
  const auto nudge = scene<AskwynNudgeViewController>("AskwynNudgeViewController");
  nudge->setDelegate(coordinator);
  nudge->populate(JQContentPoiAskwyn(300, practice, 0, 1, 3), nullptr);
  const auto strip = make<NSView>(NSRect{0, 0, 300, 0});
  window->contentView()->addSubview(strip);
  const auto card = nudge->view();
  strip->addSubview(card);
  card->setFrame(NSRect{0, -64, 420, 64});
  const auto open = nudge->openButton();
  const auto icon = nudge->imageView();
  const auto onScreen = [&](const NSView& view) { return window->convertToScreen(view.convertTo(view.bounds(), nullptr)); };
  nudge->viewDidAppear();
  const struct {
    const char* step;
    NSRect strip, card;
    NSPoint window;
  } steps[] = {{"as it appears", {0, 0, 300, 0}, {0, -64, 420, 64}, {50, 50}},
               {"laid out to the reader's width", {0, 0, 700, 0}, {0, -64, 700, 64}, {50, 50}},
               {"slid in", {0, 0, 700, 64}, {0, 0, 700, 64}, {50, 50}},
               {"in a window moved", {0, 0, 700, 64}, {0, 0, 700, 64}, {160, 120}}};
  for (const auto& [step, stripFrame, cardFrame, origin] : steps) {
    SCOPED_TRACE(step);
    window->setFrameOrigin(origin);
    strip->setFrame(stripFrame);
    card->setFrame(cardFrame);
    const NSRect drawn = onScreen(*open), drawnIcon = onScreen(*icon);
    ASSERT_GT(drawn.minX(), drawnIcon.maxX()) << "the button stands right of the icon";
    EXPECT_EQ(open->accessibilityFrame(), drawn.unionWith(drawnIcon));
  }
  // The close button keeps its own.
  EXPECT_EQ(nudge->closeButton()->accessibilityFrame(), onScreen(*nudge->closeButton()));
}

TEST_F(AskwynCardsTest, TheHelpCardMeasuresItsTextsForItsWidthTakesNoFocusAndClosesThroughTheCoordinator)
{
  const auto card = scene<AskwynGutterCardViewController>("AskwynGutterCardViewController");
  EXPECT_EQ(card->headerTextField()->stringValue(), "POWER FEATURE");
  EXPECT_EQ(card->descriptionTextField()->stringValue(), "Prep and practice with Libravo Askwyn!");
  EXPECT_TRUE(sameCardColor(card->descriptionTextField()->textColor(), fromHex("#425BA1")));
  EXPECT_EQ(card->hintTextField(1)->stringValue(),
            "Practice questions\u2014generated right from your textbook\u2014appear as icons in the margin as you read");
  EXPECT_EQ(card->hintTextField(2)->toolTip(), card->hintTextField(2)->stringValue());
  EXPECT_EQ(card->hintTextField(3)->toolTip(), std::nullopt);
  EXPECT_EQ(card->closeButton()->accessibilityLabel(), "Close Libravo Askwyn Help");
  for (const auto& view : std::vector<std::shared_ptr<NSView>>{card->closeButton(), card->headerTextField(),
                                                                 card->descriptionTextField(), card->hintTextField(1),
                                                                 card->innerBox()})
    EXPECT_FALSE(view->acceptsFirstResponder());

  card->layout(300);
  EXPECT_EQ(card->headerTextField()->frame().width(), 223);
  EXPECT_EQ(card->descriptionTextField()->frame().width(), 194);
  EXPECT_EQ(card->hintTextField(1)->frame().width(), 232);
  const CGFloat narrowHeight = (card->layout(200), card->view()->frame().height());
  card->layout(300);
  EXPECT_LT(card->view()->frame().height(), narrowHeight) << "wider, fewer lines";

  card->askwynCoordinator = coordinator;
  card->bindActions();
  card->bindActions();
  card->closeButton()->takeAction();
  EXPECT_EQ(coordinator->calls, std::vector<std::string>{"close card"});
}

TEST_F(AskwynCardsTest, ThePreferencePaneShowsTheSwitchesAnnouncesThemAndDimsTheNudgeSectionWithTheGateOff)
{
  const auto pane = scene<AskwynPreferencesViewController>("AskwynPreferencesViewController");
  coordinator->gateOn = false;
  coordinator->nudgesOn = true;
  pane->populate(coordinator, std::nullopt);
  pane->populate(coordinator, std::nullopt); // twice: each press still handled once
  EXPECT_EQ(pane->showAskwynQuestionsButton()->state(), NSControlStateValue::off);
  EXPECT_EQ(pane->displayNudgeForEachButton()->state(), NSControlStateValue::on);
  EXPECT_EQ(pane->notificationsTitle()->alphaValue(), 0.5);
  EXPECT_FALSE(pane->displayNudgeForEachButton()->isEnabled());
  EXPECT_FALSE(pane->nudgeTooltipButton()->isEnabled());
  EXPECT_EQ(pane->showAskwynQuestionsButton()->accessibilitySubrole(), "AXSwitch");
  EXPECT_EQ(pane->learnMoreButton()->title(), "Learn More");

  AnnouncementLog::clear();
  pane->showAskwynQuestionsButton()->takeAction();
  EXPECT_EQ(coordinator->calls, std::vector<std::string>{"show on"});
  EXPECT_EQ(spoken(), std::vector<std::string>{"on"});
  EXPECT_EQ(pane->notificationsTitle()->alphaValue(), 1.0);
  EXPECT_TRUE(pane->displayNudgeForEachButton()->isEnabled());

  coordinator->calls.clear();
  AnnouncementLog::clear();
  pane->displayNudgeForEachButton()->takeAction();
  EXPECT_EQ(coordinator->calls, std::vector<std::string>{"nudge off"});
  EXPECT_EQ(spoken(), std::vector<std::string>{"off"});

  // The info button shows and speaks its tooltip; Learn More opens the built-in article.
  AnnouncementLog::clear();
  pane->nudgeTooltipButton()->takeAction();
  EXPECT_EQ(spoken(),
            std::vector<std::string>{"A nudge shows up at the bottom of your screen whenever a question appears."});
  TestURLOpener::shared().reset();
  pane->learnMoreButton()->takeAction();
  ASSERT_EQ(TestURLOpener::shared().openedURLs().size(), 1u);
  EXPECT_EQ(TestURLOpener::shared().openedURLs()[0].absoluteString(),
            "https://support.libravo.com/hc/en-us/articles/4416580403479-Libravo-Askwyn-Feature-Overview-for-Students");
  pane->populate(coordinator, URL::parse("https://example.org/askwyn"));
  pane->learnMoreButton()->takeAction();
  EXPECT_EQ(TestURLOpener::shared().openedURLs().back().absoluteString(), "https://example.org/askwyn");

  // The nudge row: one line is 22 high with the info button 28 past the title's end.
  EXPECT_EQ(pane->displayNudgeHeightConstraint()->constant(), 22);
  EXPECT_GT(pane->nudgeTooltipLeadingConstraint()->constant(), 28);
}

TEST_F(AskwynCardsTest, TheNotAvailablePaneKeepsItsSwitchOffAndStoresNothing)
{
  const auto pane = scene<AskwynNotAvailablePreferencesViewController>("AskwynNotAvailablePreferencesViewController");
  pane->askwynCoordinator = coordinator;
  pane->bindActions();
  pane->bindActions();
  pane->showAskwynQuestionsButton()->takeAction();
  EXPECT_TRUE(coordinator->calls.empty());
  EXPECT_EQ(pane->showAskwynQuestionsButton()->image(), pane->showAskwynQuestionsButton()->alternateImage());
  EXPECT_EQ(pane->notAvailableImageView()->accessibilityRole(), "");
  EXPECT_EQ(pane->notAvailableTextField()->toolTip(), pane->notAvailableTextField()->stringValue());
  TestURLOpener::shared().reset();
  pane->learnMoreButton()->takeAction();
  EXPECT_EQ(TestURLOpener::shared().openedURLs().size(), 1u) << "one binding however often it was handed out";
}

TEST_F(AskwynCardsTest, DescriptionsNameTheMarginsSideByLayoutDirection)
{
  const auto tooltip = scene<AskwynTooltipViewController>("AskwynTooltipViewController");
  EXPECT_TRUE(tooltip->descriptionTextField()->stringValue().ends_with("(right)!"));
  EXPECT_TRUE(AskwynPreferencesViewController::descriptionText().ends_with("right margin!"));
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  const auto rtl = scene<AskwynTooltipViewController>("AskwynTooltipViewController");
  EXPECT_TRUE(rtl->descriptionTextField()->stringValue().ends_with("(left)!"));
  EXPECT_TRUE(AskwynPreferencesViewController::descriptionText().ends_with("left margin!"));
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(std::nullopt);
}

TEST_F(AskwynCardsTest, TryItOutHidesTheTooltipThenOpensTheNudgesSet)
{
  auto window = make<NSWindow>(NSRect{100, 100, 600, 400});
  auto anchor = make<NSView>(NSRect{100, 100, 10, 10});
  window->contentView()->addSubview(anchor);
  window->makeKeyAndOrderFront(nullptr);
  const auto tooltip = scene<AskwynTooltipViewController>("AskwynTooltipViewController");
  tooltip->show(anchor, coordinator, check);
  ASSERT_TRUE(tooltip->currentPopup());
  const auto first = tooltip->currentPopup()->popover();
  tooltip->show(anchor, coordinator, check);
  if (first) {
    EXPECT_FALSE(first->isShown()) << "a second showing replaces the first";
  }
  tooltip->tryItButton()->takeAction();
  EXPECT_EQ(coordinator->calls, std::vector<std::string>{"open 2"});
  if (const auto popover = tooltip->currentPopup()->popover()) {
    EXPECT_FALSE(popover->isShown());
  }
  tooltip->hide(); // nothing shown: nothing happens
  window->close();
}

// "Try it Out!" reads as a link: past the end of its text its box shows only the
// popover's ground, with no bezel drawn round it.
TEST_F(AskwynCardsTest, TryItOutIsALinkWithNoBoxRoundIt)
{
  const auto tooltip = scene<AskwynTooltipViewController>("AskwynTooltipViewController");
  const auto root = tooltip->view();
  root->layoutSubtreeIfNeeded();
  const auto picture = FrameCapture::of(*root);
  const auto button = tooltip->tryItButton();
  const NSRect box = button->convertTo(button->bounds(), root.get());
  ASSERT_GT(box.width(), button->attributedTitle().size().width + 12);
  // Image rows run top down; the root is not flipped.
  const auto at = [&](CGFloat x, CGFloat y) {
    return picture.pixel(int(x), int(root->isFlipped() ? y : root->bounds().height() - 1 - y));
  };
  const CGColor ground = at(box.maxX() + 4, box.midY());
  int marked = 0;
  for (CGFloat y = box.minY(); y < box.maxY(); ++y)
    for (CGFloat x = box.minX() + button->attributedTitle().size().width + 8; x < box.maxX(); ++x)
      marked += near(at(x, y), ground) ? 0 : 1;
  EXPECT_EQ(marked, 0) << "pixels of a box beside the link's text";
}

// A tip's close button is its cross alone: round the cross the button's box shows only
// the tip's ground (a bezel draws its edge and face there), and the cross itself is drawn.
TEST_F(AskwynCardsTest, EachTipsCloseButtonIsItsCrossWithNoBezelRoundIt)
{
  const auto popover = scene<AskwynAAPopoverViewController>("AskwynAAPopoverViewController");
  const auto tooltip = scene<AskwynTooltipViewController>("AskwynTooltipViewController");
  const auto card = scene<AskwynGutterCardViewController>("AskwynGutterCardViewController");
  card->layout(300);
  const struct {
    const char* tip;
    std::shared_ptr<NSView> root;
    std::shared_ptr<NSButton> close;
  } tips[] = {{"the feature popover", popover->view(), popover->closeButton()},
              {"the nudge tooltip", tooltip->view(), tooltip->closeButton()},
              {"the help card", card->view(), card->closeButton()}};
  for (const auto& [tip, root, close] : tips) {
    SCOPED_TRACE(tip);
    root->layoutSubtreeIfNeeded();
    const auto picture = FrameCapture::of(*root);
    const NSRect box = close->convertTo(close->bounds(), root.get());
    ASSERT_GE(box.width(), 20);
    const auto at = [&](CGFloat x, CGFloat y) {
      return picture.pixel(int(x), int(root->isFlipped() ? y : root->bounds().height() - 1 - y));
    };
    const CGColor ground = at(box.minX() - 2, box.midY());
    // The cross spans the middle half of its picture; the band outside that is ground.
    int marked = 0;
    for (CGFloat y = box.minY(); y < box.maxY(); ++y)
      for (CGFloat x = box.minX(); x < box.maxX(); ++x) {
        const bool band = x < box.minX() + 4 || x >= box.maxX() - 4 || y < box.minY() + 4 || y >= box.maxY() - 4;
        marked += band && !near(at(x, y), ground) ? 1 : 0;
      }
    EXPECT_EQ(marked, 0) << "pixels of a bezel round the cross";
    // A tip's ground may be see-through in a capture of its view alone: the cross is
    // the pixels apart from it, whatever their shade.
    int cross = 0;
    for (CGFloat y = box.minY() + 6; y < box.maxY() - 6; ++y)
      for (CGFloat x = box.minX() + 6; x < box.maxX() - 6; ++x)
        cross += near(at(x, y), ground) ? 0 : 1;
    EXPECT_GT(cross, (box.width() - 12) * (box.height() - 12) / 10) << "the cross is drawn";
  }
}

// The nudge's open and close buttons and the preference pane's info button are their
// pictures alone, in either look: they were drawn in push-button bezels, with the
// picture shrunk inside, and the info button on the bezel of the switch beside it.
TEST_F(AskwynCardsTest, TheNudgesButtonsAndThePanesInfoButtonAreTheirPicturesAlone)
{
  coordinator->gateOn = true;
  for (const auto& appearance : {NSAppearance::Name::aqua, NSAppearance::Name::darkAqua}) {
    SCOPED_TRACE(appearance == NSAppearance::Name::aqua ? "light" : "dark");
    NSApp->setAppearance(NSAppearance::named(appearance));
    VirtualScheduler::current().runUntilIdle();
    const auto nudge = scene<AskwynNudgeViewController>("AskwynNudgeViewController");
    nudge->setDelegate(coordinator);
    nudge->populate(JQContentPoiAskwyn(300, practice, 0, 1, 3), nullptr);
    const auto pane = scene<AskwynPreferencesViewController>("AskwynPreferencesViewController");
    pane->populate(coordinator, std::nullopt);
    // The pane on a window's ground, as the reader preferences show it.
    const auto preferences = make<NSWindow>(NSRect{{50, 50}, pane->view()->frame().size});
    preferences->setContentView(pane->view());
    VirtualScheduler::current().runUntilIdle();
    const struct {
      const char* button;
      std::shared_ptr<NSView> root;
      std::shared_ptr<NSButton> shown;
      double extent; // of the picture at its own size, in its box; a bezel's inset shrinks it
    } buttons[] = {{"the nudge's open button", nudge->view(), nudge->openButton(), 0.2},
                   {"the nudge's close button", nudge->view(), nudge->closeButton(), 0.34},
                   {"the pane's info button", pane->view(), pane->nudgeTooltipButton(), 0.6}};
    for (const auto& [button, root, shown, extent] : buttons) {
      SCOPED_TRACE(button);
      root->layoutSubtreeIfNeeded();
      const auto picture = root->window() ? FrameCapture::of(*root->window()) : FrameCapture::of(*root);
      const auto look = imageButtonLook(picture, boxInPicture(*shown, *root));
      EXPECT_EQ(look.bezelPixels, 0) << "a bezel round the picture";
      EXPECT_GT(std::max(look.pictureWidth, look.pictureHeight), extent) << "the picture at its own size";
    }
    // The info button stands on the nudge switch's row: the pane's link and switches are
    // no push buttons either, and their rows show the pane's ground.
    const auto panePicture = FrameCapture::of(*preferences);
    for (const auto& [row, button] : {std::pair{"the link", pane->learnMoreButton()},
                                      std::pair{"the show switch", pane->showAskwynQuestionsButton()},
                                      std::pair{"the nudge switch", pane->displayNudgeForEachButton()}})
      EXPECT_EQ(imageButtonLook(panePicture, boxInPicture(*button, *pane->view())).topEdgePixels, 0)
          << row << ": a bezel's edge along its top";
    preferences->close();
  }
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
  VirtualScheduler::current().runUntilIdle();
}

TEST_F(AskwynCardsTest, TheToastSitsAtTheWindowsTopTrailingCornerOnceAndMoreInfoLeavesItOpen)
{
  for (const auto direction : {NSUserInterfaceLayoutDirection::leftToRight, NSUserInterfaceLayoutDirection::rightToLeft}) {
    auto window = make<NSWindow>(NSRect{100, 100, 900, 600});
    window->makeKeyAndOrderFront(nullptr);
    const auto toast = scene<AskwynUnavilableToastViewController>("AskwynUnavilableToastViewController");
    toast->view()->setUserInterfaceLayoutDirection(direction);
    toast->show(window->contentView(), coordinator);
    ASSERT_TRUE(toast->currentPopup());
    const auto popupWindow = toast->currentPopup()->windowController()->window();
    ASSERT_TRUE(popupWindow);
    const auto frame = popupWindow->frame();
    const auto outer = window->frame();
    EXPECT_EQ(frame.maxY(), outer.maxY() - 70);
    if (direction == NSUserInterfaceLayoutDirection::leftToRight)
      EXPECT_EQ(frame.maxX(), outer.maxX() - 22);
    else
      EXPECT_EQ(frame.minX(), outer.minX() + 22);
    const auto popup = toast->currentPopup();
    toast->show(window->contentView(), coordinator);
    EXPECT_EQ(toast->currentPopup(), popup) << "a second showing only brings it forward";
    toast->moreInfoButton()->takeAction();
    EXPECT_TRUE(toast->currentPopup()) << "More Info leaves the toast open";
    toast->closeButton()->takeAction();
    EXPECT_FALSE(toast->currentPopup());
    window->close();
  }
}
