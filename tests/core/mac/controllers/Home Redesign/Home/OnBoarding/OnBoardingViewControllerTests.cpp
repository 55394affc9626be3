// The welcome card as its hosts use it: its height at its width, its presses, its
// keyboard focus and its icon in both appearances.
#include "../HomeSections.h"
#include "ColorTestSupport.h"
#include "ui/ImagePixels.h"
#include "ui/dialogs/QuestionSheetTestSupport.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"

#include <gtest/gtest.h>

namespace {

using namespace HomeSections;

struct Banner {
  explicit Banner(CGFloat border, CGFloat width = 1000)
  {
    registerLibraryPageScenes();
    banner = instantiateControllerOrFail<OnBoardingViewController>(*make<NSStoryboard>("Home"));
    banner->loadViewIfNeeded();
    banner->view()->setFrame({0, 0, width, 260});
    configure(border);
    banner->calculatedHeight().sink([this](CGFloat h) { heights.push_back(h); }).store(kept);
  }
  void show()
  {
    host.kit.add(banner->view());
    layOut();
  }
  void configure(CGFloat border)
  {
    banner->configure(NSImage::imageNamed("home_icon"), "Welcome to Lexishelf!",
                      "Use your dashboard to quickly access your content, add new items to your library, jump back "
                      "into your last study session, and more!",
                      "View FAQs", border, "Go to our frequently asked questions page in your browser");
  }
  void layOut()
  {
    banner->view()->layoutSubtreeIfNeeded();
    // The height is measured at the widths of the last layout.
    banner->view()->setNeedsLayout(true);
    banner->view()->layoutSubtreeIfNeeded();
  }
  // What the texts need at the widths they were laid out at.
  CGFloat textHeights() const
  {
    const auto welcome = banner->welcomeLabel();
    const auto details = banner->detailsLabel();
    return height(welcome->attributedStringValue(), welcome->frame().width(), 0) +
           height(details->attributedStringValue(), details->frame().width(), 0);
  }

  Host host;
  std::shared_ptr<OnBoardingViewController> banner;
  std::vector<CGFloat> heights;
  Cancellables kept;
};

TEST(OnBoardingViewController, TheBorderInsetsTheCardAndEntersTheHeightTwice)
{
  for (const CGFloat border : {0.0, 33.0}) {
    SCOPED_TRACE(border);
    Banner banner(border);
    EXPECT_EQ(banner.heights, std::vector<CGFloat>{OnBoardingViewController::initialHeight}) << "until laid out";
    banner.show();
    const NSRect card = banner.banner->innerView()->frame();
    EXPECT_EQ(card.minX(), border);
    EXPECT_EQ(card.width(), 1000 - 2 * border);
    EXPECT_EQ(card.minY(), border);
    ASSERT_FALSE(banner.heights.empty());
    EXPECT_DOUBLE_EQ(banner.heights.back(), banner.textHeights() + 80 + 2 * border);
  }
}

TEST(OnBoardingViewController, NarrowingRewrapsTheTextsAndRaisesTheHeight)
{
  Banner banner(33);
  banner.show();
  const CGFloat wide = banner.heights.back();
  banner.banner->view()->setFrameSize({520, 260});
  banner.layOut();
  EXPECT_GT(banner.heights.back(), wide);
  EXPECT_DOUBLE_EQ(banner.heights.back(), banner.textHeights() + 146);
}

TEST(OnBoardingViewController, ConfiguredTwiceEachClickIsReportedOnce)
{
  Banner banner(33);
  banner.configure(0);
  banner.show();
  int closes = 0, buttons = 0;
  banner.banner->closePressed().sink([&] { ++closes; }).store(banner.kept);
  banner.banner->buttonPressed().sink([&] { ++buttons; }).store(banner.kept);
  for (const auto& button : std::vector<std::shared_ptr<BasicButton>>{
           banner.banner->closeButton(), banner.banner->faqButton(), banner.banner->faqButton()}) {
    clickButton(*button);
    settle(1);
  }
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(banner.banner->leadingConstraint()->constant(), 0) << "the second configure's border";
  EXPECT_EQ(banner.banner->faqButton()->toolTip(), "Go to our frequently asked questions page in your browser");
  EXPECT_EQ(banner.banner->closeButton()->accessibilityLabel(), "Close");
}

TEST(OnBoardingViewController, OnlyTheTwoButtonsTakeTheFocusAndReportIt)
{
  Banner banner(33);
  banner.show();
  std::vector<bool> changes;
  banner.banner->focusChange().sink([&](bool focused) { changes.push_back(focused); }).store(banner.kept);
  const auto& window = banner.host.kit.window;
  EXPECT_FALSE(banner.banner->welcomeLabel()->acceptsFirstResponder());
  EXPECT_FALSE(banner.banner->detailsLabel()->acceptsFirstResponder());
  EXPECT_EQ(banner.banner->welcomeLabel()->accessibilityRole(), "heading level 1");
  EXPECT_EQ(banner.banner->welcomeLabel()->accessibilityLabel(), "Welcome to Lexishelf!");
  window->makeFirstResponder(banner.banner->closeButton());
  window->makeFirstResponder(banner.banner->faqButton());
  window->makeFirstResponder(nullptr);
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST(OnBoardingViewController, TheCircledIconSwapsItsColoursWithTheAppearance)
{
  Banner banner(33);
  banner.show();
  // The circle shows 4 points in from the left edge, half way down.
  auto circle = [&] { return pixelsOf(*banner.banner->homeIconView()->image()).pixel(4, 41); };
  EXPECT_EQ(banner.banner->homeIconView()->image()->size(), (NSSize{83, 83}));
  EXPECT_TRUE(near(circle(), paletteBrandHomeIconBackground()->cgColor()));
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  settle();
  EXPECT_TRUE(near(circle(), paletteBrandHomeIconColor()->cgColor()));
  NSApp->setAppearance(nullptr);
}

} // namespace
