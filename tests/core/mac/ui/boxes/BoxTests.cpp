#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/boxes/ColorStackView.h"
#include "core/mac/ui/boxes/SliderLeadingTrailingBoxes.h"
#include "core/mac/ui/boxes/TickMarkBox.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(BasicBox, AcceptsFocusUntilToldAndIsAGroupWithoutElement)
{
  auto box = make<BasicBox>(NSRect{0, 0, 50, 50});
  EXPECT_TRUE(box->acceptsFirstResponder());
  box->setAcceptsFirst(false);
  EXPECT_FALSE(box->acceptsFirstResponder());
  EXPECT_EQ(box->rotorItemLabel(), "");
  EXPECT_FALSE(box->rotorItemElement());
  box->setAccessibilityLabel("Panel");
  EXPECT_EQ(box->rotorItemLabel(), "Panel");
}

TEST(BasicBox, TheBackgroundWaitsForLayerBackingAndIsPaintedOnceItIsOn)
{
  KitWindow kit;
  auto box = kit.add(make<BasicBox>(NSRect{10, 10, 50, 50}));
  box->setBoxType(NSBoxType::custom);
  box->setBorderWidth(0);
  box->setBackgroundColor(fromHex("#FF0000"));
  EXPECT_FALSE(box->layer()) << "the colour does not turn layer backing on";
  box->setWantsLayer(true);
  ASSERT_TRUE(box->layer());
  EXPECT_TRUE(near(*box->layer()->backgroundColor(), rgb(0xFF0000)));
  EXPECT_TRUE(near(FrameCapture::of(*box).pixel(25, 25), rgb(0xFF0000)));
  box->setBackgroundColor(fromHex("#00FF00"));
  EXPECT_TRUE(near(*box->layer()->backgroundColor(), rgb(0x00FF00))) << "an existing layer takes it at once";

  auto stack = kit.add(make<ColorStackView>(NSRect{100, 10, 50, 50}));
  stack->setBackgroundColor(fromHex("#0000FF"));
  EXPECT_FALSE(stack->layer());
  stack->setWantsLayer(true);
  EXPECT_TRUE(near(FrameCapture::of(*stack).pixel(25, 25), rgb(0x0000FF)));
}

TEST(SliderBoxes, TickMarksAndEndBarsFillTheirWholeBoundsAsRoundedBars)
{
  KitWindow kit;
  auto tick = kit.add(make<TickMarkBox>(NSRect{10, 10, 8, 20}));
  auto bar = kit.add(make<SliderLeadingTrailingBoxes>(NSRect{40, 10, 40, 8}));
  bar->setFillColor(fromHex("#0000FF"));
  const auto tickPicture = FrameCapture::of(*tick);
  EXPECT_TRUE(near(tickPicture.pixel(4, 10), paletteUnselectedButton()->cgColor()));
  EXPECT_FALSE(near(tickPicture.pixel(0, 0), paletteUnselectedButton()->cgColor())) << "a rounded corner";
  const auto barPicture = FrameCapture::of(*bar);
  EXPECT_TRUE(near(barPicture.pixel(20, 4), rgb(0x0000FF)));
  EXPECT_TRUE(near(barPicture.pixel(2, 4), rgb(0x0000FF))) << "from end to end";
  EXPECT_FALSE(near(barPicture.pixel(0, 0), rgb(0x0000FF))) << "a rounded corner";
}

} // namespace
