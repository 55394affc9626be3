#include "ColorTestSupport.h"
#include "ui/ImagePixels.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/buttons/NSButtonCellClasses.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct CellFixture : ::testing::Test {
  CellFixture() { button = kit.add(make<NSButton>(NSRect{10, 10, 100, 30})); }
  ~CellFixture() override
  {
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    NSPlatformSettings::shared().setUserInterfaceLayoutDirection(std::nullopt);
  }

  // What a cell draws into an image the size of the frame (AppKit coordinates).
  FrameCapture render(NSSize size, const std::function<void()>& draw)
  {
    auto image = std::make_shared<NSImage>(size);
    image->lockFocus();
    NSColor::black()->set();
    draw();
    image->unlockFocus();
    return pixelsOf(*image);
  }

  KitWindow kit;
  std::shared_ptr<NSButton> button;
};

TEST_F(CellFixture, EachMaskCellFillsItsShapeOnlyUnderFullKeyboardAccess)
{
  struct Case {
    const char* what;
    std::shared_ptr<NSCell> cell;
    NSRect bounds;
  };
  const NSRect frame{0, 0, 100, 30};
  const std::vector<Case> cases{
      {"rounded 18", std::make_shared<RoundedOutsideFocusButtonCell2>(), frame},
      {"icon square", std::make_shared<RoundedOutsideFocusButtonCell3>(), NSRect{34, -1, 32, 32}},
      {"icon circle", std::make_shared<RoundedOutsideFocusButtonCell4>(), NSRect{34, -1, 32, 32}},
      {"pill", std::make_shared<RoundedOutsideFocusButtonCellPill>(), frame},
      {"circle", std::make_shared<CircularFocusButtonCell>(), frame},
      {"disclosure", std::make_shared<OutsideFocusDisclosureCell>(), NSRect{0, 5, 100, 25}},
  };
  for (const auto& c : cases) {
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    EXPECT_EQ(c.cell->focusRingMaskBounds(frame, *button), c.bounds) << c.what;
    const auto on = render(frame.size, [&] { c.cell->drawFocusRingMask(frame, *button); });
    EXPECT_EQ(on.pixel(50, 15).alpha, 1) << c.what << " fills its middle";
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
    EXPECT_EQ(c.cell->focusRingMaskBounds(frame, *button), NSZeroRect) << c.what;
    const auto off = render(frame.size, [&] { c.cell->drawFocusRingMask(frame, *button); });
    EXPECT_EQ(off.pixel(50, 15).alpha, 0) << c.what << " draws nothing without full keyboard access";
  }
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);

  // The shapes: corners stay empty where they are rounded; the icon square leaves the sides.
  auto shape = [&](NSCell& cell) { return render(frame.size, [&] { cell.drawFocusRingMask(frame, *button); }); };
  RoundedOutsideFocusButtonCell3 square;
  const auto squareMask = shape(square);
  EXPECT_EQ(squareMask.pixel(20, 15).alpha, 0);
  EXPECT_EQ(squareMask.pixel(36, 15).alpha, 1);
  EXPECT_EQ(squareMask.pixel(70, 15).alpha, 0);
  CircularFocusButtonCell circle;
  EXPECT_EQ(shape(circle).pixel(3, 2).alpha, 0);
  RoundedOutsideFocusButtonCellPill pill;
  const auto pillMask = shape(pill);
  EXPECT_EQ(pillMask.pixel(1, 1).alpha, 0);
  EXPECT_EQ(pillMask.pixel(20, 1).alpha, 1) << "straight top edge";
  OutsideFocusDisclosureCell disclosure;
  const auto disclosureMask = shape(disclosure);
  EXPECT_EQ(disclosureMask.pixel(50, 28).alpha, 0) << "the 5 points of lowest y are left out";
}

TEST_F(CellFixture, TheNoRingCellDrawsNothingEvenUnderFullKeyboardAccess)
{
  NoOutsideFocusButtonCell cell;
  const NSRect frame{0, 0, 100, 30};
  EXPECT_EQ(cell.focusRingMaskBounds(frame, *button), NSZeroRect);
  EXPECT_EQ(render(frame.size, [&] { cell.drawFocusRingMask(frame, *button); }).pixel(50, 15).alpha, 0);
}

TEST_F(CellFixture, ABorderedRoundedCellStrokesAHairlineAndKeepsTheRadius6Mask)
{
  BorderedRoundedButtonCell cell("Tag");
  const NSRect frame{0, 0, 100, 30};
  const auto pixels = render(frame.size, [&] { cell.drawInterior(frame, *button); });
  EXPECT_GT(pixels.pixel(50, 0).alpha, 0) << "the border's top edge";
  EXPECT_EQ(pixels.pixel(0, 0).alpha, 0) << "rounded corner";
  EXPECT_EQ(cell.focusRingMaskBounds(frame, *button), frame);
}

TEST_F(CellFixture, AnUndimmedCellDrawsGrayWhenDisabledAndNoImage)
{
  auto cell = std::make_shared<UndimmedNSButtonCell>("");
  cell->setAttributedTitle(NSAttributedString(
      "MMMM", {{NSAttributedString::Key::foregroundColor, NSColor::colorWithSRGBRed(1, 0, 0, 1)},
                                   {NSAttributedString::Key::font, NSFont::systemFont(24)}}));
  cell->setImage(imageWithPatch({20, 20}, {0, 0, 20, 20}, NSColor::colorWithSRGBRed(0, 1, 0, 1)));
  cell->setEnabled(false);
  const NSRect frame{0, 0, 100, 30};
  const auto pixels = render(frame.size, [&] { cell->draw(frame, *button); });
  EXPECT_TRUE(near(pixels.pixel(1, 1), NSColor::gray()->cgColor()));
  // The title keeps its own colour, undimmed, over the gray; the line (taller than the
  // 30-point frame) is cut at the frame.
  auto count = [](const FrameCapture& picture, bool (*match)(const CGColor&)) {
    int found = 0;
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 30; ++y)
        found += match(picture.pixel(x, y));
    return found;
  };
  auto red = [](const CGColor& p) { return p.red > 0.95 && p.green < 0.05 && p.blue < 0.05 && p.alpha > 0.95; };
  auto green = [](const CGColor& p) { return p.green > 0.9 && p.red < 0.1; };
  EXPECT_GT(count(pixels, red), 20) << "the title in its own red";
  EXPECT_EQ(count(pixels, green), 0) << "no image";

  cell->setEnabled(true);
  const auto enabled = render(frame.size, [&] { cell->draw(frame, *button); });
  EXPECT_EQ(enabled.pixel(1, 1).alpha, 0) << "no gray when enabled";
  EXPECT_GT(count(enabled, red), 20);
}

TEST_F(CellFixture, ADisabledUndimmedRadioLooksEnabledAndStaysDisabled)
{
  auto cell = std::make_shared<UndimmedRadioButtonCell>("Sepia");
  cell->setButtonType(NSButtonType::radio);
  cell->setState(NSControlStateValue::on);
  const NSRect frame{0, 0, 100, 30};
  const auto enabled = render(frame.size, [&] { cell->draw(frame, *button); });
  cell->setEnabled(false);
  const auto disabled = render(frame.size, [&] { cell->draw(frame, *button); });
  EXPECT_FALSE(cell->isEnabled());
  for (int x = 0; x < 100; x += 3)
    for (int y = 0; y < 30; y += 3)
      ASSERT_TRUE(near(enabled.pixel(x, y), disabled.pixel(x, y))) << x << "," << y;
}

TEST_F(CellFixture, AnOffsetCellMovesTheTitlePastTheImageLeftToRightOnly)
{
  const NSRect frame{5, 0, 200, 30};
  auto offset = std::make_shared<OffsetNSButtonCell>("Chapter");
  const NSAttributedString title = offset->attributedTitle();
  NSButtonCell plain("Chapter");
  EXPECT_EQ(offset->drawTitle(title, frame, *button), plain.drawTitle(title, frame, *button)) << "no image";

  offset->setImage(std::make_shared<NSImage>(NSSize{16, 16}));
  EXPECT_EQ(offset->drawTitle(title, frame, *button), plain.drawTitle(title, NSRect{26, 0, 190, 30}, *button))
      << "x counts from the cell's origin, not the frame's";

  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  plain.setImage(std::make_shared<NSImage>(NSSize{16, 16}));
  EXPECT_EQ(offset->drawTitle(title, frame, *button), plain.drawTitle(title, frame, *button));
}

} // namespace
