// A tab button of a tab bar: its tooltip and label, its widths, its two looks and the
// press it reports to the bar.
#include "core/mac/controllers/Preferences/PreferencesTabProtocol.h"
#include "core/mac/controllers/Preferences/PreferencesTabViewController.h"

#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

class Bar : public PreferencesTabProtocol {
public:
  void handleButtonClick(int tabIndex) override { clicks.push_back(tabIndex); }
  std::vector<int> clicks;
};

std::shared_ptr<PreferencesTabViewController> makeTab()
{
  registerLibraryPageScenes();
  const auto storyboard = make<NSStoryboard>("Preferences");
  auto tab = instantiateControllerOrFail<PreferencesTabViewController>(*storyboard);
  tab->loadViewIfNeeded();
  return tab;
}

std::shared_ptr<NSImage> square()
{
  auto image = std::make_shared<NSImage>(NSSize{16, 16});
  image->lockFocus();
  NSColor::black()->setFill();
  NSBezierPath::bezierPathWithRect({0, 0, 16, 16}).fill();
  image->unlockFocus();
  return image;
}

TEST(PreferencesTab, TellsItsPlaceAndStateInItsTooltip)
{
  auto bar = std::make_shared<Bar>();
  auto pane = std::make_shared<NSViewController>(NSCoder{});
  const auto tab = makeTab();
  tab->configure(bar, 0, 3, "Details", nullptr, pane, nullptr, true);
  EXPECT_EQ(tab->button()->accessibilityLabel(), "Details");
  EXPECT_EQ(tab->button()->toolTip(), "Tab 1 of 3, not selected");
  EXPECT_EQ(pane->title(), "Details") << "the pane takes the title";
  tab->setSelected(true);
  EXPECT_EQ(tab->button()->toolTip(), "Tab 1 of 3, selected");
  EXPECT_FALSE(tab->bottomLine()->isHidden());
  EXPECT_EQ(tab->button()->state(), NSControlStateValue::on);
  tab->setSelected(false);
  EXPECT_EQ(tab->button()->toolTip(), "Tab 1 of 3, not selected");
  EXPECT_TRUE(tab->bottomLine()->isHidden());
  EXPECT_EQ(tab->button()->state(), NSControlStateValue::off);
}

TEST(PreferencesTab, ANewItemIsToldOnceAtTheFirstSelection)
{
  auto bar = std::make_shared<Bar>();
  auto pane = std::make_shared<NSViewController>(NSCoder{});
  const auto tab = makeTab();
  int told = 0;
  tab->configure(bar, 1, 2, "Highlighters", square(), pane, [&told] { ++told; }, false);
  EXPECT_EQ(tab->button()->accessibilityLabel(), "Highlighters - New");
  const CGFloat withTag = tab->requiredWidth(false);
  const CGFloat iconsWithTag = tab->requiredWidth(true);
  tab->setSelected(true);
  tab->setSelected(true);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(tab->button()->accessibilityLabel(), "Highlighters");
  const CGFloat text = tab->requiredWidth(false);
  EXPECT_EQ(tab->requiredWidth(true), 25) << "icons: 21 and the spacing";
  EXPECT_GT(withTag, text) << "the tag needs room while it shows";
  EXPECT_EQ(withTag - text, iconsWithTag - 25) << "the same tag in both looks";
  tab->setUsingIcons(false);
  EXPECT_TRUE(tab->tagView()->isHidden()) << "the tag goes at the next layout";
}

// The "New" tag as it shows: its colour fills it, with the word in white on it.
TEST(PreferencesTab, TheNewTagShowsItsWordOnItsColour)
{
  auto bar = std::make_shared<Bar>();
  auto pane = std::make_shared<NSViewController>(NSCoder{});
  const auto tab = makeTab();
  tab->configure(bar, 1, 2, "Highlighters", nullptr, pane, [] {}, false);
  tab->setUsingIcons(false);
  KitWindow kit;
  kit.add(tab->view());
  tab->view()->setFrame({0, 0, tab->requiredWidth(false), 40});
  tab->view()->layoutSubtreeIfNeeded();
  ASSERT_FALSE(tab->tagView()->isHidden());
  const auto frame = FrameCapture::of(*tab->tagView());
  ASSERT_GT(frame.width(), 20);
  const CGColor tagColour = paletteThemeColor6B()->cgColor();
  int ground = 0, word = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const CGColor pixel = frame.pixel(x, y);
      ground += near(pixel, tagColour);
      word += pixel.green > 0.55 && pixel.blue > 0.45; // the white letters, smoothed onto the orange
    }
  const int all = frame.width() * frame.height();
  EXPECT_GT(ground, all / 2) << "the tag's colour fills it";
  EXPECT_GT(word, 10) << "the word shows in white";
  EXPECT_LT(word, all / 3) << "and nothing else is white";
}

TEST(PreferencesTab, TextAndIconLooks)
{
  auto bar = std::make_shared<Bar>();
  auto pane = std::make_shared<NSViewController>(NSCoder{});
  const auto tab = makeTab();
  tab->configure(bar, 0, 2, "Display", square(), pane, nullptr, false);
  tab->setUsingIcons(true);
  EXPECT_TRUE(tab->usingIcons());
  EXPECT_EQ(tab->buttonWidthConstraint()->constant(), 21);
  EXPECT_EQ(tab->button()->title(), "");
  tab->setSelected(true);
  EXPECT_TRUE(tab->button()->image()) << "the icon shows at the next selection";
  EXPECT_EQ(tab->button()->imagePosition(), NSCellImagePosition::imageOnly);
  tab->setUsingIcons(false);
  EXPECT_FALSE(tab->usingIcons());
  EXPECT_EQ(tab->button()->title(), "Display");
  EXPECT_EQ(tab->buttonWidthConstraint()->constant(), tab->requiredWidth(false) - 4);

  const auto plain = makeTab();
  plain->configure(bar, 1, 2, "Details", nullptr, pane, nullptr, false);
  plain->setUsingIcons(true);
  EXPECT_FALSE(plain->usingIcons()) << "no image, no icons";
  plain->setSelected(true);
  EXPECT_EQ(plain->button()->title(), "Details");
}

TEST(PreferencesTab, APressReachesTheBarOnTheNextTurnWithItsIndex)
{
  auto bar = std::make_shared<Bar>();
  auto pane = std::make_shared<NSViewController>(NSCoder{});
  auto window = make<NSWindow>(NSRect{0, 0, 300, 100});
  const auto tab = makeTab();
  window->contentView()->addSubview(tab->view());
  window->makeKeyAndOrderFront({});
  tab->configure(bar, 2, 3, "Notes", nullptr, pane, nullptr, false);
  std::optional<std::size_t> clicksAtPress;
  const auto watch = tab->button()->pressed().sink([&] { clicksAtPress = bar->clicks.size(); });
  clickButton(*tab->button());
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(clicksAtPress, 0u) << "not while the press runs";
  EXPECT_EQ(bar->clicks, (std::vector<int>{2}));
  EXPECT_EQ(window->firstResponder(), tab->button());
}

} // namespace
