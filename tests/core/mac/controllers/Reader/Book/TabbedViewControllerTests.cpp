#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "core/mac/ColorTestSupport.h"
#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/NSColor.h"

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

class Tab : public NSViewController {
public:
  Tab() : NSViewController(NSCoder{}) {}
  void loadView() override { setView(make<BasicView>(NSRect{0, 0, 200, 200})); }
};

// Counts the selections that reach the container.
class CountingTabs : public TabbedViewController {
public:
  using TabbedViewController::TabbedViewController;
  void selectTab2() override
  {
    ++tab2Selections;
    TabbedViewController::selectTab2();
  }
  int tab2Selections = 0;
};

struct Tabs {
  Tabs()
  {
    registerReaderPanelScenes();
    auto storyboard = std::make_shared<NSStoryboard>("Common");
    tabs = std::dynamic_pointer_cast<TabbedViewController>(storyboard->instantiateController("TabbedViewController"));
    tabs->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{0, 0, 400, 600});
    window->setContentView(tabs->view());
    window->makeKeyAndOrderFront({});
  }
  void configure(const std::optional<std::string>& count2 = std::nullopt)
  {
    const auto icon = NSImage::imageNamed("bookmark");
    tabs->configureTabs("Annotations", icon, std::nullopt, first, "Bookmarks", icon, count2, second, "Flashcards",
                        icon, std::nullopt, third);
  }
  CGFloat titleWidths() const
  {
    return tabs->focusedTitle(1).size().width + tabs->focusedTitle(2).size().width +
           tabs->focusedTitle(3).size().width;
  }
  void layoutAt(CGFloat width)
  {
    tabs->view()->setFrameSize({width, 600});
    tabs->layoutTabs();
  }

  std::shared_ptr<TabbedViewController> tabs;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<Tab> first = std::make_shared<Tab>(), second = std::make_shared<Tab>(),
                       third = std::make_shared<Tab>();
};

TEST(TabbedViewController, BeforeConfigurationEveryIconIsThePlaceholderAndTabOneIsMarked)
{
  Tabs t;
  const auto placeholder = NSImage::imageNamed("question circle");
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(t.tabs->focusedImage(n), placeholder);
    EXPECT_EQ(t.tabs->nonFocusedImage(n), placeholder);
    EXPECT_EQ(t.tabs->focusedTitle(n).string(), "");
  }
  EXPECT_EQ(t.tabs->selectedTab(), std::optional<int>(1));
  EXPECT_FALSE(t.tabs->tabButtonLine(1)->isHidden());
  EXPECT_TRUE(t.tabs->tabButtonLine(2)->isHidden());
}

TEST(TabbedViewController, TheRowIsWideWhileTheTitlesFitAndCompactOnePointNarrower)
{
  Tabs t;
  t.configure(std::string("(12)"));
  const CGFloat required = 111 + t.titleWidths();

  t.layoutAt(required);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(t.tabs->tabButtonWidthConstraint(n)->constant(), t.tabs->focusedTitle(n).size().width + 5);
    EXPECT_EQ(t.tabs->tabButton(n)->imagePosition(), NSCellImagePosition::noImage);
  }
  EXPECT_EQ(t.tabs->tabButton(2)->attributedTitle().string(), "Bookmarks") << "the count is not shown wide";
  EXPECT_EQ(t.tabs->tabButton(2)->accessibilityLabel(), std::optional<std::string>("Bookmarks (12)"));
  EXPECT_EQ(t.tabs->tabButtonLineLeadingConstraint(2)->constant(), 24) << "no spare width: the narrowest gaps";

  t.layoutAt(required - 1);
  EXPECT_EQ(t.tabs->tabButtonWidthConstraint(1)->constant(), 21);
  EXPECT_EQ(t.tabs->tabButton(1)->imagePosition(), NSCellImagePosition::imageOnly);
  EXPECT_EQ(t.tabs->tabButton(2)->attributedTitle().string(), "(12)");
  EXPECT_EQ(t.tabs->tabButton(2)->imagePosition(), NSCellImagePosition::imageLeading);
  EXPECT_EQ(t.tabs->tabButtonWidthConstraint(2)->constant(), t.tabs->tabButton(2)->attributedTitle().size().width + 31);
}

TEST(TabbedViewController, SpareWidthIsSharedBetweenTheTwoGaps)
{
  Tabs t;
  t.configure();
  t.layoutAt(96 + 15 + t.titleWidths() + 100);
  EXPECT_EQ(t.tabs->tabButtonLineLeadingConstraint(1)->constant(), 27);
  EXPECT_EQ(t.tabs->tabButtonLineLeadingConstraint(2)->constant(), 74);
  EXPECT_EQ(t.tabs->tabButtonLineLeadingConstraint(3)->constant(), 74);
  EXPECT_EQ(t.tabs->tabButton3LineTrailingConstraint()->constant(), 24);
}

TEST(TabbedViewController, SwitchingTabsFadesTheNewTabInButTheFirstAndARepeatShowAtOnce)
{
  Tabs t;
  t.configure();
  EXPECT_EQ(t.tabs->currentPresentedViewController(), t.first);
  EXPECT_EQ(t.first->view()->alphaValue(), 1.0) << "an empty content area: no fade";

  t.tabs->tabButton(2)->performClick({});
  EXPECT_EQ(t.tabs->currentPresentedViewController(), t.second);
  EXPECT_EQ(t.tabs->selectedTab(), std::optional<int>(2));
  EXPECT_TRUE(t.tabs->tabButtonLine(1)->isHidden());
  EXPECT_FALSE(t.tabs->tabButtonLine(2)->isHidden());
  VirtualScheduler::current().advance(1.0);
  EXPECT_GT(t.second->view()->alphaValue(), 0.2);
  EXPECT_LT(t.second->view()->alphaValue(), 0.8) << "half way through the 2.0 s fade";
  VirtualScheduler::current().advance(1.1);

  t.tabs->tabButton(2)->performClick({});
  EXPECT_EQ(t.second->view()->alphaValue(), 1.0) << "the same tab again shows without a fade";
}

TEST(TabbedViewController, ConfiguringTwiceBindsEachButtonOnce)
{
  registerReaderPanelScenes();
  auto tabs = make<CountingTabs>(NSCoder{});
  tabs->loadViewIfNeeded();
  const auto icon = NSImage::imageNamed("bookmark");
  auto content = std::make_shared<Tab>();
  for (int i = 0; i < 2; ++i)
    tabs->configureTabs("A", icon, std::nullopt, content, "B", icon, std::nullopt, content, "C", icon,
                        std::nullopt, content);
  EXPECT_EQ(tabs->selectedTab(), std::optional<int>(1));
  tabs->tabButton(2)->performClick({});
  EXPECT_EQ(tabs->tab2Selections, 1);
}

TEST(TabbedViewController, TheTabBarReadsItsTabsAndEachTabItsPosition)
{
  Tabs t;
  t.configure();
  t.tabs->selectTab(2);
  EXPECT_EQ(t.tabs->tabContainerBox()->accessibilityLabel(), std::optional<std::string>("Tab bar, 3 tabs"));
  EXPECT_EQ(t.tabs->tabContainerBox()->accessibilityRole(), "AXTabGroup");
  EXPECT_EQ(t.tabs->tabButton(2)->toolTip(), std::optional<std::string>("Tab 2 of 3, selected"));
  EXPECT_EQ(t.tabs->tabButton(1)->toolTip(), std::optional<std::string>("Tab 1 of 3, not selected"));
  EXPECT_EQ(t.tabs->tabButton(1)->accessibilityLabel(), std::optional<std::string>("Annotations"));

  t.tabs->tabButton(3)->setHidden(true);
  t.tabs->selectTab(1);
  EXPECT_EQ(t.tabs->tabContainerBox()->accessibilityLabel(), std::optional<std::string>("Tab bar, 2 tabs"));
  EXPECT_EQ(t.tabs->tabButton(1)->toolTip(), std::optional<std::string>("Tab 1 of 2, selected"));
}

TEST(TabbedViewController, ATabWithoutContentKeepsWhatTheAreaShows)
{
  Tabs t;
  const auto icon = NSImage::imageNamed("bookmark");
  t.tabs->configureTabs("A", icon, std::nullopt, t.first, "B", icon, std::nullopt, nullptr, "C", icon, std::nullopt,
                        t.third);
  t.tabs->selectTab(2);
  EXPECT_EQ(t.tabs->selectedTab(), std::optional<int>(2));
  EXPECT_EQ(t.tabs->currentPresentedViewController(), t.first);
}

TEST(TabbedViewController, PicturesOfTheTabBarWideAndCompact)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  for (const CGFloat width : {500.0, 150.0}) {
    SCOPED_TRACE(width);
    Tabs t;
    t.window->setContentSize({width, 300});
    t.tabs->view()->setFrame({0, 0, width, 300});
    t.configure(std::string("(4)"));
    t.tabs->view()->setNeedsLayout(true);
    t.window->layoutIfNeeded();
    t.tabs->layoutTabs();
    t.window->layoutIfNeeded();
    auto picture = FrameCapture::of(*t.window);
    const std::string file = std::string(LEXISHELF_TEST_OUTPUT_DIR) + (width > 200 ? "/tabs-wide.png" : "/tabs-compact.png");
    EXPECT_TRUE(picture.savePNG(file.c_str()));
    const NSRect line = t.tabs->tabButtonLine(1)->convertTo(t.tabs->tabButtonLine(1)->bounds(), nullptr);
    const NSRect windowContent = t.window->contentView()->bounds();
    const int x = int(line.midX());
    const int y = int(windowContent.height() - line.midY()); // the capture's rows run top to bottom
    EXPECT_TRUE(near(picture.pixel(x, y), paletteLinkText()->cgColor())) << "the selected tab's underline";
    EXPECT_EQ(t.tabs->tabButton(1)->imagePosition(),
              width > 200 ? NSCellImagePosition::noImage : NSCellImagePosition::imageOnly);
    if (width < 200) {
      // Compact: the selected tab's icon in the link colour, and tab 2's icon and count
      // in the unselected colours beside each other.
      const auto shows = [&](int tab, const std::shared_ptr<NSColor>& colour) {
        auto button = t.tabs->tabButton(tab);
        const NSRect r = button->convertTo(button->bounds(), nullptr);
        const CGColor wanted = colour->cgColor();
        for (int y = int(windowContent.height() - r.maxY()); y < int(windowContent.height() - r.minY()); ++y)
          for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
            const CGColor c = picture.pixel(x, y);
            if (std::abs(c.red - wanted.red) < 0.08 && std::abs(c.green - wanted.green) < 0.08 &&
                std::abs(c.blue - wanted.blue) < 0.08)
              return true;
          }
        return false;
      };
      EXPECT_TRUE(shows(1, paletteLinkText())) << "the selected tab's icon";
      EXPECT_TRUE(shows(2, paletteUnselectedButton())) << "tab 2's icon";
      EXPECT_TRUE(shows(2, paletteBrightText())) << "tab 2's count";
    }
  }
}

} // namespace
