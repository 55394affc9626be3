#include "core/mac/ui/SharedStatics.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedStatics, EachFontAndGreyIsMadeOnceAndShared)
{
  EXPECT_EQ(systemFontStatic(20), systemFontStatic(20));
  EXPECT_NE(systemFontStatic(20), systemFontStatic(30));
  EXPECT_DOUBLE_EQ(systemFontStatic(30)->pointSize(), 30);
  const auto medium = systemFontWithWeightStatic(12, NSFont::Weight::medium);
  EXPECT_EQ(medium, systemFontWithWeightStatic(12, NSFont::Weight::medium));
  EXPECT_NE(medium, systemFontWithWeightStatic(12, NSFont::Weight::semibold));
  EXPECT_DOUBLE_EQ(medium->pointSize(), 12);

  const auto shadow = calibratedGrayStatic(0, 0.5);
  EXPECT_EQ(shadow, calibratedGrayStatic(0, 0.5));
  EXPECT_NE(shadow, calibratedGrayStatic(0, 0.8));
  EXPECT_DOUBLE_EQ(shadow->alphaComponent(), 0.5);
  const auto grey = calibratedGrayStatic(0.25, 1);
  EXPECT_DOUBLE_EQ(grey->redComponent(), 0.25);
  EXPECT_DOUBLE_EQ(grey->greenComponent(), 0.25);
  EXPECT_DOUBLE_EQ(grey->blueComponent(), 0.25);
}

TEST(SharedStatics, AMadeConstraintIsNotActive)
{
  auto container = make<NSView>(NSRect{0, 0, 100, 100});
  auto child = make<NSView>(NSRect{0, 0, 10, 10});
  container->addSubview(child);
  const auto constraint = makeLayoutConstraint(child, NSLayoutAttribute::height, NSLayoutRelation::equal, container,
                                               NSLayoutAttribute::height, 0.5, 4);
  EXPECT_FALSE(constraint->isActive());
  EXPECT_DOUBLE_EQ(constraint->multiplier(), 0.5);
  EXPECT_DOUBLE_EQ(constraint->constant(), 4);
  EXPECT_TRUE(container->constraints().empty());
}

} // namespace
