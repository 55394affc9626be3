#include "KitTestSupport.h"
#include "support/ImageButtonLook.h"

#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/detail/FocusRing.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"

#include <gtest/gtest.h>

#include <cmath>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace control_drawing_tests {

namespace {

const CGColor white{1, 1, 1, 1};

::testing::AssertionResult near(const CGColor& actual, const CGColor& expected, double tolerance = 0.04)
{
  auto close = [tolerance](double a, double b) { return std::abs(a - b) < tolerance; };
  if (close(actual.red, expected.red) && close(actual.green, expected.green) && close(actual.blue, expected.blue) &&
      close(actual.alpha, expected.alpha))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.red << ", " << actual.green << ", " << actual.blue
                                       << ", " << actual.alpha << ") for (" << expected.red << ", " << expected.green
                                       << ", " << expected.blue << ")";
}

// The accent at half opacity over white.
CGColor ringOverWhite()
{
  const CGColor accent = NSColor::controlAccentColor()->cgColor();
  return {0.5 + accent.red / 2, 0.5 + accent.green / 2, 0.5 + accent.blue / 2, 1};
}

struct DrawingFixture : ::testing::Test {
  void SetUp() override
  {
    NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans");
    window = makeTestWindow({200, 100});
    auto root = make<NSView>(NSRect{0, 0, 200, 100});
    root->setWantsLayer(true);
    root->layer()->setBackgroundColor(white);
    window->setContentView(root);
    window->makeKeyAndOrderFront({});
  }

  std::shared_ptr<NSButton> addButton(NSRect frame)
  {
    auto button = make<NSButton>(frame);
    button->setTitle("OK");
    window->contentView()->addSubview(button);
    return button;
  }

  std::shared_ptr<NSWindow> window;
};

// Window pixels: the button at (50, 38, 100, 24) spans rows 38..61 from the top.
TEST_F(DrawingFixture, AFocusedButtonHasARingOutsideItsBezel)
{
  auto button = addButton({50, 38, 100, 24});
  auto before = FrameCapture::of(*window);
  EXPECT_TRUE(near(before.pixel(100, 36), white));
  ASSERT_TRUE(window->makeFirstResponder(button));
  auto focused = FrameCapture::of(*window);
  EXPECT_TRUE(near(focused.pixel(100, 37), ringOverWhite())) << "above the bezel, outside the button";
  EXPECT_TRUE(near(focused.pixel(100, 62), ringOverWhite())) << "below";
  EXPECT_TRUE(near(focused.pixel(48, 50), ringOverWhite())) << "left";
  EXPECT_TRUE(near(focused.pixel(100, 34), white)) << "three points wide, no more";

  button->setFocusRingType(NSFocusRingType::none);
  EXPECT_TRUE(near(FrameCapture::of(*window).pixel(100, 37), white));
  button->setFocusRingType(NSFocusRingType::default_);
  window->resignKey();
  EXPECT_TRUE(near(FrameCapture::of(*window).pixel(100, 37), white)) << "only in the key window";
}

// A click on another button leaves the focus where it was, and the ring goes until a
// key is pressed in the window; a click that moves the focus (into a field) keeps it.
TEST_F(DrawingFixture, AClickThatLeavesTheFocusHidesItsRingUntilAKey)
{
  auto focused = addButton({50, 38, 100, 24});
  auto other = addButton({10, 5, 60, 24});
  ASSERT_TRUE(window->makeFirstResponder(focused));
  EXPECT_TRUE(near(FrameCapture::of(*window).pixel(100, 37), ringOverWhite())) << "focused by the program";
  TestEvents::click(*other, {30, 12});
  EXPECT_EQ(window->firstResponder(), focused) << "a button takes no focus from a click";
  EXPECT_TRUE(near(FrameCapture::of(*window).pixel(100, 37), white)) << "no ring beside what the pointer chose";
  TestEvents::pressKey(*window, 125); // Down, which moves nothing here
  EXPECT_TRUE(near(FrameCapture::of(*window).pixel(100, 37), ringOverWhite())) << "back with a key";

  TestEvents::click(*other, {30, 12});
  auto field = make<NSTextField>(NSRect{120, 5, 70, 22});
  window->contentView()->addSubview(field);
  TestEvents::click(*field, {35, 11});
  ASSERT_EQ(window->firstResponder(), field) << "a field takes the focus from a click";
  EXPECT_TRUE(detail::FocusRing::isShown(*field)) << "the field's ring shows at once";
}

// On a ground of the accent's own blue the ring takes white, so that it still shows; on
// white it keeps the accent.
TEST_F(DrawingFixture, TheRingStandsOutOnAGroundOfTheAccentsColour)
{
  const CGColor bar{0x42 / 255.0, 0x5B / 255.0, 0xA1 / 255.0, 1};
  auto strip = make<NSView>(NSRect{0, 0, 200, 100});
  strip->setWantsLayer(true);
  strip->layer()->setBackgroundColor(bar);
  window->contentView()->addSubview(strip);
  auto button = make<NSButton>(NSRect{50, 38, 100, 24});
  button->setTitle("OK");
  strip->addSubview(button);
  ASSERT_TRUE(window->makeFirstResponder(button));
  const auto ring = FrameCapture::of(*window).pixel(100, 37);
  const auto luminance = [](const CGColor& c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; };
  EXPECT_GT(luminance(ring) - luminance(bar), 0.4) << "the ring above the button, against the bar";
}

// The kit's circular cell: the ring follows the oval it fills.
class CircularCell : public NSButtonCell {
public:
  using NSButtonCell::NSButtonCell;
  void drawFocusRingMask(NSRect frame, NSView&) override { NSBezierPath::bezierPathWithOvalInRect(frame).fill(); }
};

TEST_F(DrawingFixture, TheRingFollowsTheShapeTheCellFills)
{
  auto button = addButton({80, 30, 40, 40});
  button->setCell(make<CircularCell>());
  button->setBordered(false);
  window->makeFirstResponder(button);
  auto frame = FrameCapture::of(*window);
  EXPECT_TRUE(near(frame.pixel(100, 28), ringOverWhite())) << "above the top of the oval";
  EXPECT_TRUE(near(frame.pixel(78, 28), white)) << "off the corner of the square";
}

TEST_F(DrawingFixture, CheckBoxAndDefaultButtonShowTheAccent)
{
  auto check = addButton({10, 10, 100, 20});
  check->setButtonType(NSButtonType::switch_);
  auto ok = addButton({120, 10, 70, 24});
  ok->setKeyEquivalent("\r");
  const CGColor accent = NSColor::controlAccentColor()->cgColor();
  // The glyph: 14 points square from x 11, window rows 73..86.
  EXPECT_TRUE(near(FrameCapture::of(*window).pixel(17, 79), white, 0.1)) << "off: the field colour";
  check->setState(NSControlStateValue::on);
  auto frame = FrameCapture::of(*window);
  EXPECT_TRUE(near(frame.pixel(13, 76), accent)) << "on: filled with the accent";
  EXPECT_TRUE(near(frame.pixel(124, 78), accent)) << "the default button's bezel";
}

// A cross of two strokes in a 24-point picture, 6 points in from its edges.
std::shared_ptr<NSImage> crossPicture(const std::shared_ptr<NSColor>& colour)
{
  auto image = std::make_shared<NSImage>(NSSize{24, 24});
  image->lockFocus();
  NSBezierPath cross;
  cross.move({6, 6});
  cross.line({18, 18});
  cross.move({18, 6});
  cross.line({6, 18});
  cross.setLineWidth(2);
  colour->setStroke();
  cross.stroke();
  image->unlockFocus();
  return image;
}

// An untitled button given a picture is an image button, its picture alone on the
// ground; a titled one keeps its push-button bezel, and so does an image button whose
// owner asks for the bezel. In both looks: the dark bezel stands out on a dark ground.
TEST_F(DrawingFixture, AnUntitledButtonGivenAPictureDrawsItAloneOnItsGround)
{
  struct Look {
    const char* name;
    NSAppearance::Name appearance;
    CGColor ground;
    CGColor ink;
  };
  for (const Look& look : {Look{"light", NSAppearance::Name::aqua, white, {0, 0, 0, 1}},
                           Look{"dark", NSAppearance::Name::darkAqua, {0.12, 0.12, 0.12, 1}, white}}) {
    SCOPED_TRACE(look.name);
    window->setAppearance(NSAppearance::named(look.appearance));
    window->contentView()->layer()->setBackgroundColor(look.ground);
    const auto picture = crossPicture(NSColor::colorWithCalibratedRed(look.ink.red, look.ink.green, look.ink.blue, 1));
    auto bare = make<NSButton>(NSRect{10, 38, 24, 24});
    bare->setImage(picture);
    auto titled = make<NSButton>(NSRect{50, 38, 90, 24});
    titled->setTitle("Close");
    titled->setImage(picture);
    auto asked = make<NSButton>(NSRect{160, 38, 24, 24});
    asked->setImage(picture);
    asked->setBordered(true);
    for (const auto& button : {bare, titled, asked})
      window->contentView()->addSubview(button);
    const auto frame = FrameCapture::of(*window);
    const auto lookOf = [&](NSButton& button) {
      return imageButtonLook(frame, boxInPicture(button, *window->contentView()));
    };

    EXPECT_FALSE(bare->isBordered());
    const auto alone = lookOf(*bare);
    EXPECT_TRUE(near(alone.ground, look.ground));
    EXPECT_EQ(alone.bezelPixels, 0) << "the edge of the image button's box shows the ground";
    EXPECT_GT(alone.pictureWidth, 0.4) << "the cross at its own size, not shrunk into a bezel";
    EXPECT_GT(alone.pictureHeight, 0.4);

    EXPECT_TRUE(titled->isBordered());
    EXPECT_EQ(titled->imagePosition(), NSCellImagePosition::imageLeading);
    EXPECT_GT(lookOf(*titled).bezelPixels, 6) << "a titled button keeps its bezel";
    EXPECT_GT(lookOf(*asked).bezelPixels, 6) << "an owner may still ask for the bezel";
    for (const auto& button : {bare, titled, asked})
      button->removeFromSuperview();
  }
  window->setAppearance(nullptr);
}

TEST_F(DrawingFixture, ABorderShownOnlyWhileThePointerIsInside)
{
  auto button = addButton({50, 38, 100, 24});
  button->setShowsBorderOnlyWhileMouseInside(true);
  auto bezelPixel = [&] { return FrameCapture::of(*window).pixel(51, 50); }; // on the border
  EXPECT_TRUE(near(bezelPixel(), white));
  TestEvents::moveMouse(*button, {50, 12});
  EXPECT_FALSE(near(bezelPixel(), white));
  TestEvents::moveMouse(*button, {150, 12});
  EXPECT_TRUE(near(bezelPixel(), white));
  button->setShowsBorderOnlyWhileMouseInside(false);
  EXPECT_TRUE(button->trackingAreas().empty()) << "the button's own area goes with the option";
  EXPECT_FALSE(near(bezelPixel(), white));
}

TEST_F(DrawingFixture, ABoxPlacesItsContentAndDrawsItsKind)
{
  auto box = make<NSBox>(NSRect{10, 10, 180, 80});
  box->setBoxType(NSBoxType::custom);
  box->setFillColor(NSColor::colorWithSRGBRed(1, 0, 0, 1));
  box->setBorderWidth(2);
  box->setBorderColor(NSColor::colorWithSRGBRed(0, 0, 1, 1));
  box->setTitlePosition(NSTitlePosition::noTitle);
  window->contentView()->addSubview(box);
  EXPECT_EQ(box->contentView()->frame(), NSMakeRect(7, 7, 166, 66)) << "inside the border and the margins";
  auto frame = FrameCapture::of(*window);
  EXPECT_TRUE(near(frame.pixel(100, 50), {1, 0, 0, 1}));
  EXPECT_TRUE(near(frame.pixel(100, 11), {0, 0, 1, 1}));

  box->setBoxType(NSBoxType::separator);
  box->setFrame({10, 50, 180, 1});
  EXPECT_FALSE(near(FrameCapture::of(*window).pixel(100, 49), white)) << "a rule one point high";
}

TEST_F(DrawingFixture, AnEditingFieldShowsItsTextInTheEditorInsteadOfTheCell)
{
  auto field = make<NSTextField>(NSRect{10, 40, 180, 22});
  field->setStringValue("WWWW");
  window->contentView()->addSubview(field);
  auto dark = [](const FrameCapture& capture) {
    int count = 0;
    for (int x = 12; x < 100; ++x)
      for (int y = 40; y < 60; ++y)
        count += capture.pixel(x, y).red < 0.5;
    return count;
  };
  const int drawnByCell = dark(FrameCapture::of(*window));
  EXPECT_GT(drawnByCell, 20);
  window->makeFirstResponder(field);
  field->currentEditor()->setSelectedRange({4, 0});
  const int drawnByEditor = dark(FrameCapture::of(*window));
  EXPECT_GT(drawnByEditor, 20) << "the text stays visible while editing";
  EXPECT_LT(std::abs(drawnByEditor - drawnByCell), drawnByCell / 2) << "drawn once, not twice";
}

// A label's text set with a centred paragraph style, handed over as the mutable kind it
// was made as, is drawn in the label's middle, as a counter inside a ring is; so is one
// centred by the cell's own alignment.
TEST_F(DrawingFixture, ALabelCentresItsTextByEitherAlignment)
{
  auto centred = std::make_shared<NSMutableParagraphStyle>();
  centred->setAlignment(NSTextAlignment::center);
  const NSRect frame{60, 40, 52, 28};
  for (const bool byStyle : {true, false}) {
    SCOPED_TRACE(byStyle);
    auto label = NSTextField::labelWithString("");
    label->setFrame(frame);
    label->setFont(NSFont::systemFont(18));
    label->setAlignment(NSTextAlignment::center);
    if (byStyle)
      label->setAttributedStringValue(NSAttributedString(
          "1/4", {{NSAttributedString::Key::paragraphStyle, centred},
                  {NSAttributedString::Key::font, NSFont::systemFont(18)}}));
    else
      label->setStringValue("1/4");
    window->contentView()->addSubview(label);
    const auto capture = FrameCapture::of(*window);
    int left = 1000;
    int right = -1;
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 100; ++y)
        if (capture.pixel(x, y).red < 0.5) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, left) << "the text is drawn";
    EXPECT_NEAR((left + right + 1) / 2.0, frame.midX(), 1.5) << "ink from " << left << " to " << right;
    label->removeFromSuperview();
  }
}

TEST_F(DrawingFixture, AFieldShorterThanItsLineStillShowsItsText)
{
  // A bezeled field leaves 16 points inside its insets: a 13-point line fits, a 16-point
  // one does not, and both show their text from the top.
  for (const CGFloat size : {13.0, 16.0}) {
    SCOPED_TRACE(size);
    auto field = make<NSTextField>(NSRect{10, 40, 180, 22});
    field->setFont(NSFont::systemFont(size));
    field->setStringValue("WWWW");
    window->contentView()->addSubview(field);
    const auto capture = FrameCapture::of(*window);
    int dark = 0;
    for (int x = 12; x < 100; ++x)
      for (int y = 40; y < 60; ++y)
        dark += capture.pixel(x, y).red < 0.5;
    EXPECT_GT(dark, 20);
    field->removeFromSuperview();
  }
}

TEST_F(DrawingFixture, AWrappingTitleShowsEveryLineWhenTheButtonHasRoomForThem)
{
  // A title of several lines without a truncating style, in a borderless button tall
  // enough for all of them: the first and the last show too, not only the middle one.
  auto button = make<NSButton>(NSRect{10, 5, 180, 90});
  button->setBordered(false);
  button->setAttributedTitle(NSAttributedString(
      "Wide words wrap onto a second line and then a third",
      {{NSAttributedString::Key::font, NSFont::systemFont(13)},
       {NSAttributedString::Key::foregroundColor, NSColor::black()}}));
  window->contentView()->addSubview(button);
  const CGFloat block = button->attributedTitle().boundingRect({180, 0}, NSStringDrawingUsesLineFragmentOrigin).height();
  ASSERT_GE(block, 30) << "the title wraps";
  ASSERT_LE(block, 90) << "the button has room for it";
  const auto capture = FrameCapture::of(*window);
  // Window rows 5..95 from the top hold the button; the lines stand centred in it.
  const int top = int(5 + (90 - block) / 2);
  const int bottom = int(5 + (90 + block) / 2);
  const auto inkBetween = [&](int from, int to) {
    int dark = 0;
    for (int y = from; y < to; ++y)
      for (int x = 12; x < 188; ++x)
        dark += capture.pixel(x, y).red < 0.5;
    return dark;
  };
  EXPECT_GT(inkBetween(top, top + 12), 20) << "the first line";
  EXPECT_GT(inkBetween(bottom - 12, bottom), 20) << "the last line";
}

} // namespace

}  // namespace control_drawing_tests
