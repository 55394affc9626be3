// The download ring over a cover, drawn offscreen in light and dark; the pictures are
// kept under the build folder.
#include "ColorTestSupport.h"
#include "ui/GalleryCapture.h"
#include "ui/KitWindow.h"

#include "core/mac/controllers/Library/Downloads/BookDownloadIndicatorView.h"
#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/layers/CAShapeLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr CGFloat side = 80;
const CGColor white{1, 1, 1, 1};

// Three rings side by side on a dark cover colour, one per fraction.
struct RingRow {
  explicit RingRow(std::initializer_list<CGFloat> fractions)
  {
    kit.content->setWantsLayer(true);
    kit.content->layer()->setBackgroundColor(cover);
    CGFloat x = 10;
    for (const CGFloat fraction : fractions) {
      rings.push_back(kit.add(make<BookDownloadIndicatorView>(fraction)));
      rings.back()->setFrame({x, 10, side, side});
      x += side + 20;
    }
  }
  // A pixel of ring i, at a point given from its centre in y-up view coordinates.
  CGColor at(const FrameCapture& picture, int ring, CGFloat dx, CGFloat dy) const
  {
    const NSRect frame = rings[ring]->frame();
    const CGFloat x = frame.midX() + dx;
    const CGFloat y = frame.midY() + dy;
    return picture.pixel(int(std::floor(x)), int(std::floor(kit.content->bounds().height() - y)));
  }

  const CGColor cover = rgb(0x808080);
  KitWindow kit{{3 * (side + 20), side + 20}};
  std::vector<std::shared_ptr<BookDownloadIndicatorView>> rings;
};

// Points on the ring's middle line, by clock position (12 at the top).
NSPoint onRing(double hour)
{
  const double angle = std::numbers::pi / 2 - hour / 12 * 2 * std::numbers::pi;
  const double r = side / 2;
  return {r * std::cos(angle), r * std::sin(angle)};
}

TEST(BookDownloadIndicatorView, TheArcGrowsClockwiseFromTwelveOverAWhiteRingAroundAWhiteSquare)
{
  for (const auto& [name, appearance] : {std::pair{"light", NSAppearance::Name::aqua}, std::pair{"dark", NSAppearance::Name::darkAqua}}) {
    useAppearance(appearance);
    RingRow row{0, 0.25, 1};
    const auto picture = settledCapture(*row.kit.window);
    picture.savePNG(galleryPath(std::string("download-ring-") + name + ".png").c_str());
    const CGColor arc = paletteThemeColor9C()->cgColor();

    struct Probe {
      int ring;
      double hour;
      bool coloured;
    };
    // Quarter past: 12 to 3 coloured; the round caps reach a little past both ends, so
    // the probes keep clear of them.
    for (const Probe& probe : {Probe{0, 1.5, false}, Probe{0, 7, false}, Probe{1, 1, true}, Probe{1, 2, true},
                               Probe{1, 5, false}, Probe{1, 9, false}, Probe{1, 11, false}, Probe{2, 1, true},
                               Probe{2, 6, true}, Probe{2, 10, true}}) {
      const NSPoint p = onRing(probe.hour);
      const CGColor seen = row.at(picture, probe.ring, p.x, p.y);
      EXPECT_TRUE(near(seen, probe.coloured ? arc : white))
          << name << ": ring " << probe.ring << " at " << probe.hour << " o'clock";
    }
    for (int ring = 0; ring < 3; ++ring) {
      EXPECT_TRUE(near(row.at(picture, ring, 0, 0), white)) << name << ": the square, ring " << ring;
      EXPECT_TRUE(near(row.at(picture, ring, 0.48 * side, 0.48 * side), row.cover))
          << name << ": the cover shows outside the ring";
      EXPECT_TRUE(near(row.at(picture, ring, 0.3 * side, 0), row.cover))
          << name << ": and between ring and square";
    }
  }
  useAppearance(NSAppearance::Name::aqua);
}

TEST(BookDownloadIndicatorView, EveryMeasureComesFromTheSizeItIsGiven)
{
  KitWindow kit;
  auto ring = kit.add(make<BookDownloadIndicatorView>(0.5));
  ring->setFrame({0, 0, 40, 40});
  EXPECT_DOUBLE_EQ(ring->track()->lineWidth(), 6);
  EXPECT_DOUBLE_EQ(ring->arc()->lineWidth(), 6);
  EXPECT_EQ(ring->track()->lineCap(), CAShapeLayerLineCap::butt);
  EXPECT_EQ(ring->arc()->lineCap(), CAShapeLayerLineCap::round);
  EXPECT_EQ(ring->centreSquare()->frame(), (NSRect{10, 10, 20, 20}));
  EXPECT_DOUBLE_EQ(ring->centreSquare()->cornerRadius(), 40.0 / 15);
  EXPECT_EQ(ring->arc()->path()->boundingBox().width(), 40);

  ring->setFrame({0, 0, 40, 60});
  EXPECT_DOUBLE_EQ(ring->arc()->lineWidth(), 6) << "a taller view keeps the width's ring";
  EXPECT_EQ(ring->centreSquare()->frame(), (NSRect{10, 15, 20, 30}));
  const NSRect circle = ring->track()->path()->boundingBox();
  EXPECT_DOUBLE_EQ(circle.width(), 40);
  EXPECT_DOUBLE_EQ(circle.midY(), 30) << "the circle is inscribed, centred";
}

TEST(BookDownloadIndicatorView, ANewFractionEasesTheArcOutAndLeavesRingAndSquareStill)
{
  KitWindow kit;
  auto ring = kit.add(make<BookDownloadIndicatorView>(0.2));
  ring->setFrame({0, 0, 40, 40});
  const auto squareBefore = ring->centreSquare()->frame();
  ring->setProgress(0.6);
  EXPECT_DOUBLE_EQ(ring->progress(), 0.6);
  EXPECT_DOUBLE_EQ(ring->arc()->strokeEnd(), 0.6) << "the model holds the new value at once";
  EXPECT_TRUE(ring->track()->animationKeys().empty());
  EXPECT_TRUE(ring->centreSquare()->animationKeys().empty());
  EXPECT_EQ(ring->centreSquare()->frame(), squareBefore);

  auto shown = [&] { return std::dynamic_pointer_cast<CAShapeLayer>(ring->arc()->presentation())->strokeEnd(); };
  EXPECT_NEAR(shown(), 0.2, 1e-9);
  advanceClock(BookDownloadIndicatorView::animationDuration / 2);
  const CGFloat halfway = shown();
  EXPECT_GT(halfway, 0.2 + 0.4 / 2) << "ease-out: more than half the way at half the time";
  EXPECT_LT(halfway, 0.6);
  advanceClock(BookDownloadIndicatorView::animationDuration);
  EXPECT_NEAR(shown(), 0.6, 1e-9);
}

} // namespace
