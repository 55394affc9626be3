#include "KitTestSupport.h"

#include "platform/appkit/controls/NSComboBox.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/MenuScripts.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace combo_box_tests {

namespace {

class Target : public NSObject {
public:
  Target()
  {
    addAction("picked:", [this](const std::any&) { picked.push_back(box->stringValue()); });
  }
  NSComboBox* box = nullptr;
  std::vector<std::string> picked;
};

// 5.111's developer panel: a list of service identifiers.
struct ComboBoxFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow();
    window->makeKeyAndOrderFront({});
    box = make<NSComboBox>(NSRect{20, 200, 240, 24});
    target = make<Target>();
    target->box = box.get();
    box->setTarget(target);
    box->setAction(std::string("picked:"));
    window->contentView()->addSubview(box);
    box->addItems({std::string("alpha"), std::string("beta // No longer used"), std::string("gamma")});
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSComboBox> box;
  std::shared_ptr<Target> target;
};

TEST_F(ComboBoxFixture, TheEntriesReadBackInOrderAndOutOfRangeAnswersNone)
{
  ASSERT_EQ(box->numberOfItems(), 3);
  std::vector<std::string> read;
  for (long i = 0; i < box->numberOfItems(); ++i)
    read.push_back(std::any_cast<std::string>(box->itemObjectValue(i)));
  EXPECT_EQ(read, (std::vector<std::string>{"alpha", "beta // No longer used", "gamma"}));
  EXPECT_FALSE(box->itemObjectValue(3).has_value());
  EXPECT_FALSE(box->itemObjectValue(-1).has_value());

  // Numbers are entries too, shown as their text.
  box->addItem(42);
  box->insertItem(2.5, 0);
  EXPECT_EQ(NSComboBox::text(box->itemObjectValue(0)), "2.5");
  EXPECT_EQ(NSComboBox::text(box->itemObjectValue(4)), "42");
  EXPECT_EQ(box->indexOfItem(std::string("42")), 4);
  EXPECT_EQ(box->indexOfItem(std::string("delta")), -1);

  box->removeAllItems();
  EXPECT_EQ(box->numberOfItems(), 0);
  EXPECT_EQ(box->indexOfSelectedItem(), -1);
}

TEST_F(ComboBoxFixture, SelectingPutsTheEntrysTextInTheFieldAndTheSelectionFollowsEdits)
{
  box->selectItem(2);
  EXPECT_EQ(box->stringValue(), "gamma");
  EXPECT_EQ(box->indexOfSelectedItem(), 2);
  EXPECT_EQ(std::any_cast<std::string>(box->objectValueOfSelectedItem()), "gamma");

  // The last match wins when a caller selects each matching entry in turn (5.111).
  box->selectItem(0);
  EXPECT_EQ(box->stringValue(), "alpha");

  box->insertItem(std::string("aardvark"), 0);
  EXPECT_EQ(box->indexOfSelectedItem(), 1) << "the selection stays on its entry";
  box->removeItem(0);
  EXPECT_EQ(box->indexOfSelectedItem(), 0);
  box->removeItem(0);
  EXPECT_EQ(box->indexOfSelectedItem(), -1);

  box->selectItem(1);
  box->selectItem(-1);
  EXPECT_EQ(box->indexOfSelectedItem(), -1);
  EXPECT_EQ(box->stringValue(), "gamma") << "clearing the selection leaves the text";
  EXPECT_FALSE(box->objectValueOfSelectedItem().has_value());

  // Text set or typed that is no entry: 5.111 writes its own note into the field.
  box->selectItem(0);
  box->setStringValue("delta // in App, not in debug List");
  EXPECT_EQ(box->stringValue(), "delta // in App, not in debug List");
  window->makeFirstResponder(box);
  TestEvents::keyDown(*window, 0, {}, false, "x");
  EXPECT_EQ(box->indexOfSelectedItem(), -1);
}

TEST_F(ComboBoxFixture, TheListButtonOpensTheEntriesAndAChoiceSelectsAndSends)
{
  box->selectItem(0);
  MenuScripts::choose("gamma");
  TestEvents::click(*box, {230, 12});
  ASSERT_EQ(MenuScripts::records().size(), 1u);
  EXPECT_EQ(MenuScripts::lastTitles(), (std::vector<std::string>{"alpha", "beta // No longer used", "gamma"}));
  EXPECT_EQ(MenuScripts::records()[0].items[0].state, NSControlStateValue::on);
  EXPECT_EQ(box->indexOfSelectedItem(), 2);
  EXPECT_EQ(target->picked, (std::vector<std::string>{"gamma"}));

  // Dismissed: nothing changes. A click on the text edits instead.
  MenuScripts::dismiss();
  ASSERT_TRUE(window->makeFirstResponder(box));
  TestEvents::keyDown(*window, NSKeyCode::downArrow);
  EXPECT_EQ(MenuScripts::records().size(), 2u);
  EXPECT_EQ(box->indexOfSelectedItem(), 2);
  TestEvents::click(*box, {40, 12});
  EXPECT_EQ(MenuScripts::records().size(), 2u);
  EXPECT_TRUE(box->currentEditor());
  EXPECT_EQ(target->picked.size(), 1u);
  // Chosen while the text is being edited: the editor shows the entry, which stays selected.
  MenuScripts::choose("alpha");
  TestEvents::keyDown(*window, NSKeyCode::downArrow);
  EXPECT_EQ(box->indexOfSelectedItem(), 0);
  EXPECT_EQ(box->currentEditor()->string(), "alpha");
  EXPECT_EQ(target->picked, (std::vector<std::string>{"gamma", "alpha"}));

  // A disabled box, or one without entries, opens nothing.
  box->setEnabled(false);
  TestEvents::click(*box, {230, 12});
  box->setEnabled(true);
  box->removeAllItems();
  TestEvents::click(*box, {230, 12});
  EXPECT_EQ(MenuScripts::records().size(), 3u);
}

TEST_F(ComboBoxFixture, TheFieldLeavesRoomForTheButtonAndIsAComboBoxToAssistiveTechnology)
{
  const NSRect text = box->cell()->titleRect(box->bounds());
  EXPECT_LE(text.maxX(), 240 - 20);
  EXPECT_EQ(box->accessibilityRole(), NSAccessibilityComboBoxRole);
  box->selectItem(1);
  EXPECT_EQ(std::any_cast<std::string>(box->accessibilityValue()), "beta // No longer used");

  const auto capture = FrameCapture::of(*window->contentView());
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(capture.savePNG((dir / "combo-box.png").c_str()));
}

} // namespace

}  // namespace combo_box_tests
