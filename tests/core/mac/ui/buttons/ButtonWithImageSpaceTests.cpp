#include "ButtonPixels.h"
#include "ui/ImagePixels.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSTrackingArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Key = NSAttributedString::Key;

// A 20 x 16 image filled with black, so that any tint shows as that tint.
std::shared_ptr<NSImage> icon(NSSize size = {20, 16})
{
  return imageWithPatch(size, {{0, 0}, size}, NSColor::black());
}

struct ImageSpace : ::testing::Test {
  ImageSpace()
  {
    TestEvents::resetClickCounter();
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    button = kit.add(make<ButtonWithImageSpace>(NSRect{20, 20, 240, 40}));
    button->pressed().subscribe([this] { log.push_back("pressed"); });
  }
  ~ImageSpace() override
  {
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    NSPlatformSettings::shared().setUserInterfaceLayoutDirection(std::nullopt);
  }

  // The usual sidebar look: black title, white ground; red title and yellow ground
  // under the pointer; the image tinted like the title.
  ButtonWithImageSpace::Setup sidebar(std::string title = "Home")
  {
    ButtonWithImageSpace::Setup v;
    v.title = std::move(title);
    v.textColor = blue();
    v.mouseOverTextColor = red();
    v.font = systemFont16();
    v.backgroundColor = white();
    v.mouseOverBackgroundColor = yellow();
    v.centered = false;
    v.image = icon();
    v.imageColor = blue();
    v.mouseOverImageColor = red();
    return v;
  }

  FrameCapture picture() { return FrameCapture::of(*button); }
  void enter() { TestEvents::moveMouse(*kit.window, {100, 40}); }
  void leave() { TestEvents::moveMouse(*kit.window, {380, 280}); }
  int modeAreas() const
  {
    int count = 0;
    for (const auto& area : button->trackingAreas())
      count += area->userInfo() && area->userInfo()->count("mode");
    return count;
  }

  KitWindow kit;
  std::shared_ptr<ButtonWithImageSpace> button;
  std::vector<std::string> log;
};

TEST_F(ImageSpace, ANewButtonHasItsDefaults)
{
  EXPECT_EQ(button->textColor(), paletteBrighterText());
  EXPECT_TRUE(button->mouseOffTextColor()->isEqual(*NSColor::white()));
  EXPECT_EQ(button->mouseOverTextColor(), paletteBrandPrimary());
  EXPECT_EQ(button->mouseOffBackgroundColor(), paletteDefaultBackground());
  EXPECT_EQ(button->imageSpacing(), 12);
  EXPECT_TRUE(button->centered());
  EXPECT_FALSE(button->trailing() || button->selected() || button->isBigButton() || button->circleOnMouseOver());
  EXPECT_EQ(button->maxRows(), 1);
  EXPECT_EQ(button->minWidth(), 10);
  EXPECT_TRUE(button->buttonDropShadow());
  EXPECT_TRUE(button->isFlipped());
}

TEST_F(ImageSpace, SetupStoresTheLookTextsAndTracking)
{
  auto v = sidebar();
  v.toolTip = "Go home";
  button->setup(v);
  EXPECT_EQ(button->title(), "Home");
  EXPECT_EQ(button->toolTip(), "Go home");
  EXPECT_EQ(button->accessibilityLabel(), "Home");
  EXPECT_EQ(button->accessibilityHelp(), "Go home");
  EXPECT_EQ(button->backgroundColor(), white());
  EXPECT_EQ(button->handledBaseImage(), tinted(v.image, blue()));
  EXPECT_EQ(button->image(), button->handledBaseImage());
  EXPECT_EQ(modeAreas(), 1);

  // No tool tip: the title serves, and no help. No mouse-over colours: the normal
  // ones, and tracking is still installed.
  v.toolTip.reset();
  v.mouseOverTextColor = nullptr;
  v.mouseOverBackgroundColor = nullptr;
  v.circleOnMouseOver = true;
  button->setup(v);
  EXPECT_EQ(button->toolTip(), "Home");
  EXPECT_EQ(button->accessibilityHelp(), std::nullopt);
  EXPECT_EQ(button->mouseOverTextColor(), blue());
  EXPECT_EQ(button->mouseOverBackgroundColor(), white());
  EXPECT_FALSE(button->circleOnMouseOver()) << "only kept without a title";
  EXPECT_EQ(modeAreas(), 1);

  // Both given and equal to their normal colours: no tracking.
  auto fresh = kit.add(make<ButtonWithImageSpace>(NSRect{20, 100, 100, 30}));
  v.mouseOverTextColor = NSColor::colorWithSRGBRed(0, 0, 1, 1);
  v.mouseOverBackgroundColor = NSColor::colorWithSRGBRed(1, 1, 1, 1);
  fresh->setup(v);
  EXPECT_TRUE(fresh->trackingAreas().empty());
}

TEST_F(ImageSpace, ClickReturnAndSpacePress)
{
  button->setup(sidebar());
  TestEvents::click(*button, {50, 20});
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  ASSERT_TRUE(kit.window->makeFirstResponder(button));
  for (auto key : {NSKeyCode::returnKey, NSKeyCode::space})
    TestEvents::pressKey(*kit.window, key);
  EXPECT_EQ(log, (std::vector<std::string>{"pressed", "pressed", "pressed"}));
}

TEST_F(ImageSpace, MouseOverSwapsColoursAndTintAndLeavingRestoresThem)
{
  button->setup(sidebar());
  enter();
  EXPECT_EQ(button->textColor(), red());
  EXPECT_EQ(button->backgroundColor(), yellow());
  EXPECT_EQ(button->image(), tinted(button->mouseOffImage(), red()));
  auto over = picture();
  EXPECT_TRUE(near(over.pixel(230, 3), yellow()->cgColor()));
  EXPECT_FALSE(inkOf(over, closeTo(red()->cgColor())).empty()) << "red title or image";
  leave();
  EXPECT_EQ(button->textColor(), blue());
  EXPECT_EQ(button->backgroundColor(), white());
  EXPECT_EQ(button->image(), tinted(button->mouseOffImage(), blue()));
  auto away = picture();
  EXPECT_TRUE(near(away.pixel(230, 3), white()->cgColor()));
  EXPECT_TRUE(inkOf(away, closeTo(red()->cgColor())).empty());
}

TEST_F(ImageSpace, TheSelectedLookRestsInTheMouseOverColoursAndDeselectingRestoresTheSetup)
{
  button->setup(sidebar());
  button->setSelected(true);
  EXPECT_EQ(button->textColor(), red());
  EXPECT_EQ(button->backgroundColor(), yellow());
  enter();
  leave();
  EXPECT_EQ(button->textColor(), red()) << "leaving a selected button keeps the mouse-over text colour";
  EXPECT_EQ(button->image(), tinted(button->mouseOffImage(), red())) << "tinted in the mouse-over text colour";
  EXPECT_EQ(button->backgroundColor(), yellow());
  button->setSelected(false);
  EXPECT_EQ(button->textColor(), blue());
  EXPECT_EQ(button->backgroundColor(), white());
  EXPECT_EQ(button->image(), tinted(button->mouseOffImage(), blue()));
}

TEST_F(ImageSpace, AnImageWithoutTitleSitsAtTheLeadingEdgeOrTheRightEdgeInRightToLeft)
{
  for (bool rightToLeft : {false, true}) {
    NSPlatformSettings::shared().setUserInterfaceLayoutDirection(
        rightToLeft ? NSUserInterfaceLayoutDirection::rightToLeft : NSUserInterfaceLayoutDirection::leftToRight);
    auto b = kit.add(make<ButtonWithImageSpace>(NSRect{20, 100, 100, 40}));
    auto v = sidebar("");
    v.centered = true;
    v.trailing = true;
    b->setup(v);
    const InkBox ink = inkOf(FrameCapture::of(*b), closeTo(blue()->cgColor()));
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(ink.minX, rightToLeft ? 80 : 0) << rightToLeft;
    EXPECT_EQ(ink.width(), 20);
    EXPECT_EQ(ink.minY, 12) << "centred vertically";
  }
}

TEST_F(ImageSpace, TheCircleShowsBehindACentredImageOnlyWhileThePointerIsOver)
{
  auto b = kit.add(make<ButtonWithImageSpace>(NSRect{20, 100, 40, 40}));
  auto v = sidebar("");
  v.circleOnMouseOver = true;
  b->setup(v);
  EXPECT_TRUE(b->circleOnMouseOver());
  auto away = FrameCapture::of(*b);
  EXPECT_TRUE(near(away.pixel(5, 20), white()->cgColor()));
  EXPECT_EQ(inkOf(away, closeTo(blue()->cgColor())).minX, 10) << "centred at its own size";
  TestEvents::moveMouse(*kit.window, {40, 120});
  EXPECT_TRUE(b->circleBehindImage());
  EXPECT_TRUE(near(FrameCapture::of(*b).pixel(5, 20), paletteCircleOver()->cgColor()));
  TestEvents::moveMouse(*kit.window, {380, 280});
  EXPECT_FALSE(b->circleBehindImage());
}

TEST_F(ImageSpace, ImageBeforeOrAfterTheTitleHuggingOrAtTheEdges)
{
  struct Case {
    const char* what;
    bool centered, trailing, hugs;
    CGFloat border;
  };
  const Case cases[] = {
      {"leading, hugging", false, false, true, 0},
      {"leading, at the border", false, false, false, 16},
      {"trailing, hugging", false, true, true, 0},
      {"trailing, at the far edge", false, true, false, 16},
      {"centred block", true, false, true, 0},
  };
  const auto font = systemFont16();
  const CGFloat titleWidth = NSStringDrawing::size("Home", {{Key::font, font}}).width;
  for (const auto& c : cases) {
    auto v = sidebar();
    v.centered = c.centered;
    v.trailing = c.trailing;
    v.imageHugsTitle = c.hugs;
    v.horizontalBorder = c.border;
    button->setup(v);
    const auto shot = picture();
    // The image is the only solid blue block 16 high; the title's ink is shorter.
    const InkBox all = inkOf(shot, closeTo(blue()->cgColor()));
    ASSERT_FALSE(all.empty()) << c.what;
    int imageX = -1;
    for (int x = 0; x < 240 && imageX < 0; ++x)
      if (closeTo(blue()->cgColor())(shot.pixel(x, 12)) && closeTo(blue()->cgColor())(shot.pixel(x, 27)))
        imageX = x;
    const CGFloat w = titleWidth, hb = c.border;
    CGFloat textX = hb, expectedImage = 0;
    if (c.centered)
      textX = 120 - (20 + w + 12) / 2;
    else if (c.trailing && button->isBordered())
      textX = 7; // a bordered button starts a trailing row 7 points in
    if (c.trailing)
      expectedImage = c.hugs ? textX + w + 12 : 240 - 20 - hb;
    else
      expectedImage = c.hugs ? textX : hb;
    EXPECT_NEAR(imageX, expectedImage, 1) << c.what;
  }
}

TEST_F(ImageSpace, ALongTitleIsCutAtTheEndOfItsLastRowAndWrapsWithMoreRows)
{
  auto v = sidebar("Check for updates of this book now please");
  v.image = nullptr;
  v.imageColor = nullptr;
  button->setFrameSize({120, 50});
  button->setup(v);
  InkBox oneRow = inkOf(picture(), closeTo(blue()->cgColor(), 0.3));
  ASSERT_FALSE(oneRow.empty());
  EXPECT_LE(oneRow.maxX, 119);
  const CGFloat line = NSStringDrawing::size("A", {{Key::font, systemFont16()}}).height;
  EXPECT_LT(oneRow.height(), line + 1) << "one row";

  v.maxRows = 2;
  button->setup(v);
  InkBox twoRows = inkOf(picture(), closeTo(blue()->cgColor(), 0.3));
  EXPECT_GT(twoRows.height(), line) << "wraps into a second row";
  EXPECT_LE(twoRows.height(), 50) << "no taller than the button";

  // A button lower than two rows cuts the box at its bounds: one row shows.
  button->setFrameSize({120, 30});
  EXPECT_LT(inkOf(picture(), closeTo(blue()->cgColor(), 0.3)).height(), line + 1);
}

TEST_F(ImageSpace, HeightAndWidthOfTheTitle)
{
  auto v = sidebar("Bookmarks of a very long chapter title that wraps");
  v.font = nullptr;
  button->setup(v);
  const NSAttributedString measured(v.title, {{Key::font, systemFont13()}});
  EXPECT_DOUBLE_EQ(button->heightForTitle(2), height(measured, 240 - 32, 2));
  EXPECT_GT(button->heightForTitle(2), button->heightForTitle(1));
  const CGFloat single = NSStringDrawing::size(v.title, {{Key::font, systemFont13()}}).width;
  EXPECT_DOUBLE_EQ(button->titleWidth(), single + 20 + 12);
  button->setImage(nullptr);
  EXPECT_DOUBLE_EQ(button->titleWidth(), single + 20 + 12) << "20 counted without an image";
  EXPECT_DOUBLE_EQ(button->heightForTitle(2), height(measured, 240, 2));
}

TEST_F(ImageSpace, AnAppearanceChangeReTintsOnlyATintedImage)
{
  auto v = sidebar();
  button->setup(v);
  int published = 0;
  auto subscription = button->effectiveAppearanceChanged().subscribe([&] { ++published; });
  button->appearanceChanged();
  EXPECT_EQ(button->image(), tinted(v.image, blue()));
  EXPECT_EQ(published, 1);
  button->setBaseImage({v.image, nullptr});
  EXPECT_EQ(button->image(), v.image);
  button->appearanceChanged();
  EXPECT_EQ(button->image(), v.image) << "still shows the handled image";
  // A pair without an image leaves what is shown.
  button->setBaseImage({nullptr, red()});
  EXPECT_EQ(button->image(), v.image);
}

struct Big : ImageSpace {
  Big()
  {
    big = kit.add(make<BigButton>(NSRect{20, 150, 200, 40}));
    width = std::make_shared<NSLayoutConstraint>(big, NSLayoutAttribute::width, NSLayoutRelation::equal, nullptr,
                                                 NSLayoutAttribute::notAnAttribute, 1, 200);
    heightC = std::make_shared<NSLayoutConstraint>(big, NSLayoutAttribute::height, NSLayoutRelation::equal, nullptr,
                                                   NSLayoutAttribute::notAnAttribute, 1, 40);
  }
  std::shared_ptr<BigButton> big;
  std::shared_ptr<NSLayoutConstraint> width, heightC;
};

TEST_F(Big, SetupInBothStylesAndTheMinimumWidthFollowsTheTitle)
{
  const CGFloat titleWidth = NSStringDrawing::size("Browse the store", {{Key::font, systemFont16()}}).width;
  big->setup("Browse the store", true, nullptr, width, heightC);
  EXPECT_EQ(big->textColor(), paletteBrandPrimary());
  EXPECT_EQ(big->backgroundColor(), paletteAllOnes());
  EXPECT_EQ(big->borderColor(), paletteBrandPrimary());
  EXPECT_EQ(big->cornerRadius(), 22);
  EXPECT_EQ(big->borderWidth(), 0);
  EXPECT_NEAR(big->minWidth(), titleWidth + 44, 1e-9);
  EXPECT_NEAR(width->constant(), titleWidth + 44, 1e-9);
  EXPECT_EQ(big->accessibilityLabel(), "Browse the store");
  FrameCapture::of(*big);
  EXPECT_EQ(big->borderWidth(), 2) << "drawing sets the border";

  big->setup("Browse the store", false, icon({20, 20}), width, heightC);
  EXPECT_TRUE(big->textColor()->isEqual(*paletteHexFFFFFF()));
  EXPECT_EQ(big->backgroundColor(), paletteClear());
  EXPECT_NEAR(big->minWidth(), titleWidth + 44 + 32, 1e-9);
}

TEST_F(Big, HoverAndFocusStepTheSizeAndHoverCastsTheShadow)
{
  big->setup("Continue", true, nullptr, width, heightC);
  const CGFloat base = big->minWidth();
  EXPECT_EQ(heightC->constant(), 40);
  TestEvents::moveMouse(*kit.window, {100, 170});
  ASSERT_TRUE(big->shadow());
  EXPECT_EQ(big->shadow()->shadowBlurRadius(), 6);
  EXPECT_EQ(big->shadow()->shadowOffset(), (NSSize{4, 4}));
  EXPECT_EQ(heightC->constant(), 44);
  EXPECT_EQ(width->constant(), base + 4);
  EXPECT_EQ(big->textColor(), paletteBrandPrimary()) << "colours stay in big-button mode";
  ASSERT_TRUE(kit.window->makeFirstResponder(big));
  EXPECT_TRUE(big->selected()) << "keyboard focus is the selected look";
  EXPECT_EQ(heightC->constant(), 46);
  EXPECT_EQ(width->constant(), base + 6);
  TestEvents::moveMouse(*kit.window, {380, 280});
  EXPECT_FALSE(big->shadow());
  EXPECT_EQ(heightC->constant(), 42);
  EXPECT_EQ(width->constant(), base + 2);
  kit.window->makeFirstResponder(nullptr);
  EXPECT_FALSE(big->selected());
  EXPECT_EQ(heightC->constant(), 40);
  EXPECT_EQ(width->constant(), base);

  // Drawing sizes nothing: an owner's constant stays until hover or focus change.
  heightC->setConstant(52);
  FrameCapture::of(*big);
  EXPECT_EQ(heightC->constant(), 52);
}

// Focused by Tab and hovered by the pointer, as a person does it, then retitled.
TEST_F(Big, ARetitledButtonKeepsItsFocusAndHoverSteps)
{
  big->setup("Continue", true, nullptr, width, heightC);
  TestEvents::pressKey(*kit.window, NSKeyCode::tab);
  ASSERT_EQ(kit.window->firstResponder(), big);
  big->setTitle("Continue reading");
  EXPECT_EQ(width->constant(), big->minWidth() + 2) << "focused";
  TestEvents::moveMouse(*kit.window, {100, 170});
  big->setTitle("Go on");
  EXPECT_EQ(width->constant(), big->minWidth() + 6) << "focused and hovered";
  EXPECT_EQ(heightC->constant(), 46);
}

TEST_F(Big, TheOwnFocusRingShowsOnlyUnderFullKeyboardAccess)
{
  big->setup("Continue", false, nullptr, width, heightC);
  kit.content->setWantsLayer(true);
  kit.content->layer()->setBackgroundColor(NSColor::black()->cgColor());
  for (bool fullKeyboardAccess : {true, false}) {
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(fullKeyboardAccess);
    big->setSelected(true);
    const auto shot = FrameCapture::of(*big);
    // The ring's top edge runs 5 points below the top, clear of the title.
    const CGColor ring = shot.pixel(100, 5);
    EXPECT_EQ(ring.alpha > 0.5 && ring.red > 0.6, fullKeyboardAccess) << fullKeyboardAccess;
    big->setSelected(false);
  }
}

} // namespace
