#include "ui/ImagePixels.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/buttons/OutsideFocusButtonCell.h"
#include "core/mac/ui/buttons/RoundedOutsideFocusButtonCell.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(OutsideFocusButtonCells, TheRingRunsAroundTheWholeCellOnlyUnderFullKeyboardAccess)
{
  KitWindow kit;
  auto button = kit.add(make<NSButton>(NSRect{10, 10, 120, 32}));
  auto square = std::make_shared<OutsideFocusButtonCell>();
  auto rounded = std::make_shared<RoundedOutsideFocusButtonCell>();
  const NSRect frame{0, 0, 120, 32};
  for (bool fullAccess : {false, true}) {
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(fullAccess);
    const NSRect expected = fullAccess ? frame : NSZeroRect;
    EXPECT_EQ(square->focusRingMaskBounds(frame, *button), expected) << fullAccess;
    EXPECT_EQ(rounded->focusRingMaskBounds(frame, *button), expected) << fullAccess;
  }
  // The masks drawn: the square one fills the corners, the rounded one leaves them.
  auto mask = [&](NSCell& cell) {
    auto image = std::make_shared<NSImage>(NSSize{120, 32});
    image->lockFocus();
    NSColor::black()->set();
    cell.drawFocusRingMask(frame, *button);
    image->unlockFocus();
    return pixelsOf(*image);
  };
  const auto squareMask = mask(*square);
  const auto roundedMask = mask(*rounded);
  EXPECT_EQ(squareMask.pixel(0, 0).alpha, 1);
  EXPECT_EQ(roundedMask.pixel(0, 0).alpha, 0);
  EXPECT_EQ(roundedMask.pixel(60, 16).alpha, 1);
  EXPECT_EQ(roundedMask.pixel(3, 16).alpha, 1);
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
  EXPECT_EQ(mask(*square).pixel(60, 16).alpha, 0) << "no ring without full keyboard access";
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
}

} // namespace
