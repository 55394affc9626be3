#include "SplitViewFixture.h"

#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/accessibility/NSAccessibilityElement.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"

namespace {

// Presses Tab until the responder has the focus; false after a full round.
bool tabTo(NSWindow& window, const std::shared_ptr<NSResponder>& responder)
{
  for (int i = 0; i < 30; ++i) {
    if (window.firstResponder() == responder)
      return true;
    TestEvents::pressKey(window, NSKeyCode::tab);
  }
  return window.firstResponder() == responder;
}

class KeyboardWalk : public SplitViewTest {
protected:
  void SetUp() override
  {
    SplitViewTest::SetUp();
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  }
  void TearDown() override { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false); }
};

TEST_F(KeyboardWalk, TabReachesTheMarginButtonAndSpaceExpandsTheMargin)
{
  auto host = openHost(1200);
  auto split = host->splitView();
  auto margin = attachMargin(host);
  window->recalculateKeyViewLoop();
  ASSERT_TRUE(tabTo(*window, split->gutterDisclosureButton()));
  TestEvents::pressKey(*window, NSKeyCode::space);
  advance(0.35);
  EXPECT_TRUE(split->gutterExpanded());
  EXPECT_EQ(rightWidth(*split), 434);
}

TEST_F(KeyboardWalk, TabReachesTheTabButtonsAndSpaceSelectsOne)
{
  registerReaderPanelScenes();
  auto storyboard = std::make_shared<NSStoryboard>("Common");
  auto tabs = std::dynamic_pointer_cast<TabbedViewController>(storyboard->instantiateController("TabbedViewController"));
  tabs->loadViewIfNeeded();
  window = make<NSWindow>(NSRect{0, 0, 500, 400});
  tabs->view()->setFrame({0, 0, 500, 400});
  window->setContentView(tabs->view());
  window->makeKeyAndOrderFront({});
  const auto icon = NSImage::imageNamed("bookmark");
  auto content = std::make_shared<TestPanel>();
  tabs->configureTabs("Annotations", icon, std::nullopt, content, "Bookmarks", icon, std::nullopt, content,
                      "Flashcards", icon, std::nullopt, content);
  window->recalculateKeyViewLoop();
  ASSERT_TRUE(tabTo(*window, tabs->tabButton(2)));
  TestEvents::pressKey(*window, NSKeyCode::space);
  EXPECT_EQ(tabs->selectedTab(), std::optional<int>(2));
  EXPECT_EQ(tabs->tabButton(2)->toolTip(), std::optional<std::string>("Tab 2 of 3, selected"));
  EXPECT_EQ(tabs->tabContainerBox()->accessibilityLabel(), std::optional<std::string>("Tab bar, 3 tabs"));
}

TEST_F(KeyboardWalk, ADividerIsASplitterWhileItsSideCanBeResized)
{
  auto host = openHost(1200);
  auto split = host->splitView();
  ASSERT_TRUE(split->accessibilityPanelElements(false));
  EXPECT_EQ(split->accessibilityPanelElements(false)->accessibilityRole(), "") << "a closed side";
  split->setIndexPanel(std::make_shared<TestIndexPanel>(), "Contents", true);
  EXPECT_EQ(split->accessibilityPanelElements(false)->accessibilityRole(), NSAccessibilitySplitterRole);
  EXPECT_EQ(split->accessibilityPanelElements(false)->accessibilityTitle(), std::optional<std::string>("Contents"));
  split->toggleIndexPanel(false, false);
  EXPECT_EQ(split->accessibilityPanelElements(false)->accessibilityRole(), "");
}

} // namespace
