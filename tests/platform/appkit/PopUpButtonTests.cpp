#include "KitTestSupport.h"

#include "platform/appkit/controls/NSPopUpButton.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/MenuScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Records the actions it receives with their sender.
class Target : public NSResponder {
public:
  Target()
  {
    addAction("chosen:", [this](const std::any& sender) {
      log.push_back("chosen");
      senders.push_back(std::any_cast<std::shared_ptr<NSObject>>(sender));
    });
    addAction("special:", [this](const std::any&) { log.push_back("special"); });
  }
  std::vector<std::string> log;
  std::vector<std::shared_ptr<NSObject>> senders;
};

// 4.121's button hears the menu open and close.
class WatchedPopUp : public NSPopUpButton {
public:
  using NSPopUpButton::NSPopUpButton;
  void willOpenMenu(NSMenu& menu, const NSEvent* event) override
  {
    log.push_back("will " + std::string(event ? "with event" : "without event"));
    NSPopUpButton::willOpenMenu(menu, event);
  }
  void didCloseMenu(NSMenu& menu, const NSEvent* event) override
  {
    log.push_back("did");
    NSPopUpButton::didCloseMenu(menu, event);
  }
  std::vector<std::string> log;
};

struct PopUpFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow();
    window->makeKeyAndOrderFront({});
    popup = make<WatchedPopUp>(NSRect{20, 200, 160, 24});
    popup->addItems({"Serif", "Sans", "Mono"});
    target = make<Target>();
    popup->setTarget(target);
    popup->setAction("chosen:");
    window->contentView()->addSubview(popup);
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<WatchedPopUp> popup;
  std::shared_ptr<Target> target;
};

TEST_F(PopUpFixture, ItemsAndSelectionFollowThePlatformsRules)
{
  EXPECT_EQ(popup->itemTitles(), (std::vector<std::string>{"Serif", "Sans", "Mono"}));
  // The first item stands selected until another is chosen, and shows as on.
  EXPECT_EQ(popup->indexOfSelectedItem(), 0);
  EXPECT_EQ(popup->titleOfSelectedItem(), "Serif");
  popup->selectItem(std::string("Mono"));
  EXPECT_EQ(popup->indexOfSelectedItem(), 2);
  EXPECT_EQ(popup->title(), "Mono");
  EXPECT_EQ(popup->item(2)->state(), NSControlStateValue::on);
  EXPECT_EQ(popup->item(0)->state(), NSControlStateValue::off);

  // Adding a title that is there moves it to the end; the selection follows the item.
  popup->addItem("Mono");
  popup->insertItem("Mono", 0);
  EXPECT_EQ(popup->itemTitles(), (std::vector<std::string>{"Mono", "Serif", "Sans"}));
  EXPECT_EQ(popup->numberOfItems(), 3);
  // The selected "Mono" was replaced by a new item: the first stood in and stays.
  EXPECT_EQ(popup->titleOfSelectedItem(), "Serif");

  struct Case {
    std::string selectTitle;
    long expected;
  };
  for (const auto& c : {Case{"Sans", 2}, Case{"Nope", -1}, Case{"Serif", 1}, Case{"", -1}}) {
    popup->selectItem(c.selectTitle);
    EXPECT_EQ(popup->indexOfSelectedItem(), c.expected) << c.selectTitle;
  }
  // Cleared on purpose: nothing shows.
  EXPECT_EQ(popup->titleOfSelectedItem(), std::nullopt);
  EXPECT_EQ(popup->selectedItem(), nullptr);
  popup->synchronizeTitleAndSelectedItem();
  EXPECT_EQ(popup->title(), "");
  popup->selectItem(1);
  EXPECT_EQ(popup->title(), "Serif");
  popup->selectItem(7);
  EXPECT_EQ(popup->indexOfSelectedItem(), -1);

  popup->removeAllItems();
  EXPECT_EQ(popup->numberOfItems(), 0);
  EXPECT_EQ(popup->indexOfSelectedItem(), -1);
  popup->addItems({"One", "Two"});
  EXPECT_EQ(popup->indexOfSelectedItem(), 0);
  // The selected item removed: the first stands in.
  popup->selectItem(1);
  popup->removeItem(1);
  EXPECT_EQ(popup->titleOfSelectedItem(), "One");
  EXPECT_EQ(popup->item(-1), nullptr);
  EXPECT_EQ(popup->item(std::string("Two")), nullptr);
}

TEST_F(PopUpFixture, AClickOpensTheMenuBelowAndAChoiceSelectsAndSendsTheButtonsAction)
{
  MenuScripts::choose("Sans");
  TestEvents::click(*popup, {80, 12});
  ASSERT_EQ(MenuScripts::records().size(), 1u);
  const auto& shown = MenuScripts::records()[0];
  EXPECT_EQ(shown.view.lock(), popup);
  EXPECT_EQ(shown.location, (NSPoint{0, 0})) << "the button's bottom left";
  EXPECT_EQ(MenuScripts::lastTitles(), (std::vector<std::string>{"Serif", "Sans", "Mono"}));
  EXPECT_EQ(shown.items[0].state, NSControlStateValue::on);
  EXPECT_TRUE(shown.items[1].enabled) << "items without an action are enabled";
  EXPECT_EQ(popup->log, (std::vector<std::string>{"will with event", "did"}));
  EXPECT_EQ(popup->titleOfSelectedItem(), "Sans");
  EXPECT_EQ(popup->title(), "Sans");
  ASSERT_EQ(target->log, (std::vector<std::string>{"chosen"}));
  EXPECT_EQ(target->senders[0].get(), static_cast<NSObject*>(popup.get()));
}

TEST_F(PopUpFixture, ADismissedMenuChangesNothing)
{
  MenuScripts::dismiss();
  popup->performClick({});
  EXPECT_EQ(MenuScripts::records().size(), 1u);
  EXPECT_EQ(popup->indexOfSelectedItem(), 0);
  EXPECT_TRUE(target->log.empty());
  EXPECT_EQ(popup->log, (std::vector<std::string>{"will without event", "did"}));
}

TEST_F(PopUpFixture, AnItemWithItsOwnActionSendsThatInstead)
{
  auto special = std::make_shared<NSMenuItem>("Other…", "special:");
  special->setTarget(target);
  popup->menu()->addItem(special);
  MenuScripts::choose("Other…");
  popup->performClick({});
  EXPECT_EQ(target->log, (std::vector<std::string>{"special"}));
  EXPECT_EQ(popup->titleOfSelectedItem(), "Other…");
}

TEST_F(PopUpFixture, AReplacedMenuWithoutAutoenablingKeepsItsDisabledHeaders)
{
  // 31.109's voice menu: bold, disabled headers above the voices, separators between.
  auto menu = make<NSMenu>();
  menu->setAutoenablesItems(false);
  auto header = std::make_shared<NSMenuItem>("English", "");
  header->setAttributedTitle(NSAttributedString("English", {{NSAttributedString::Key::font, NSFont::boldSystemFont(11)}}));
  header->setEnabled(false);
  menu->addItem(header);
  menu->addItem(std::make_shared<NSMenuItem>("Alex", ""));
  menu->addItem(NSMenuItem::separator());
  auto french = std::make_shared<NSMenuItem>("French", "");
  french->setEnabled(false);
  menu->addItem(french);
  auto amelie = std::make_shared<NSMenuItem>("Amélie", "");
  amelie->setRepresentedObject(std::string("voice.fr"));
  menu->addItem(amelie);
  popup->setMenu(menu);
  EXPECT_FALSE(popup->autoenablesItems());
  popup->select(amelie);
  EXPECT_EQ(popup->indexOfSelectedItem(), 4);

  MenuScripts::choose("Alex");
  popup->performClick({});
  const auto& items = MenuScripts::records().back().items;
  EXPECT_FALSE(items[0].enabled);
  EXPECT_TRUE(items[1].enabled);
  EXPECT_TRUE(items[2].separator);
  EXPECT_FALSE(items[3].enabled);
  EXPECT_EQ(items[4].state, NSControlStateValue::on);
  EXPECT_EQ(popup->titleOfSelectedItem(), "Alex");
  EXPECT_EQ(amelie->state(), NSControlStateValue::off);

  // An item of another menu cannot be selected.
  popup->select(std::make_shared<NSMenuItem>("Stray", ""));
  EXPECT_EQ(popup->selectedItem(), nullptr);
}

TEST_F(PopUpFixture, APullDownShowsItsFirstItemAndOffersTheRest)
{
  auto pull = make<NSPopUpButton>(NSRect{20, 100, 120, 24}, true);
  pull->addItems({"Actions", "Copy", "Paste"});
  pull->setTarget(target);
  pull->setAction("chosen:");
  window->contentView()->addSubview(pull);
  EXPECT_EQ(pull->indexOfSelectedItem(), -1);
  MenuScripts::choose("Paste");
  TestEvents::click(*pull, {60, 12});
  EXPECT_EQ(MenuScripts::lastTitles(), (std::vector<std::string>{"Copy", "Paste"}));
  EXPECT_FALSE(pull->item(0)->isHidden()) << "the title item is only left out while the menu shows";
  EXPECT_EQ(pull->title(), "Actions");
  EXPECT_EQ(pull->indexOfSelectedItem(), -1);
  EXPECT_EQ(target->log, (std::vector<std::string>{"chosen"}));
  EXPECT_EQ(pull->accessibilityRole(), NSAccessibilityMenuButtonRole);
}

TEST_F(PopUpFixture, SpaceOpensTheMenuOfTheFocusedButtonAndADisabledOneStaysShut)
{
  ASSERT_TRUE(window->makeFirstResponder(popup));
  MenuScripts::choose("Mono");
  TestEvents::pressKey(*window, NSKeyCode::space);
  EXPECT_EQ(popup->titleOfSelectedItem(), "Mono");
  popup->setEnabled(false);
  TestEvents::click(*popup, {80, 12});
  popup->performClick({});
  EXPECT_EQ(MenuScripts::records().size(), 1u);
}

TEST_F(PopUpFixture, AccessibilityNamesTheRoleAndTheShownValue)
{
  popup->selectItem(1);
  EXPECT_EQ(popup->accessibilityRole(), NSAccessibilityPopUpButtonRole);
  EXPECT_EQ(std::any_cast<std::string>(popup->accessibilityValue()), "Sans");
  EXPECT_EQ(popup->accessibilityLabel(), std::nullopt) << "the title is the value, not the label";
  popup->setAccessibilityLabel("Font");
  EXPECT_EQ(popup->accessibilityLabel(), "Font");
}

TEST_F(PopUpFixture, TheButtonIsWideEnoughForItsWidestItemAndDrawsTheSelectedTitle)
{
  const CGFloat before = popup->intrinsicContentSize().width;
  popup->addItem("A much longer typeface name");
  EXPECT_GT(popup->intrinsicContentSize().width, before);
  popup->selectItem(std::string("Mono"));
  const auto capture = FrameCapture::of(*window->contentView());
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(capture.savePNG((dir / "popup-button.png").c_str()));
  // Text in the title's area, none past it towards the arrows' gap.
  bool inked = false;
  const int top = capture.height() - 224;
  for (int x = 30; x < 60 && !inked; ++x)
    for (int y = top + 6; y < top + 18 && !inked; ++y)
      inked = capture.pixel(x, y).red < 0.5;
  EXPECT_TRUE(inked);
}

} // namespace
