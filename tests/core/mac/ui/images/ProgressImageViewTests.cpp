#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/mac/ui/images/PercentCircleView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "support/BookViewModelOf.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/layers/CAShapeLayer.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

struct Cover {
  Cover()
  {
    veil = kit.add(make<BasicView>(NSRect{10, 10, 120, 160}));
    view = kit.add(make<DownloadProgressImageView>(NSRect{50, 50, 40, 30}));
  }
  KitWindow kit;
  std::shared_ptr<BasicView> veil;
  std::shared_ptr<DownloadProgressImageView> view;
  std::shared_ptr<BookViewModel> book = bookViewModelOf("book-1");
};

TEST(DownloadProgressImageView, EachDownloadStateHasItsFace)
{
  Cover c;
  c.view->configure(c.book, c.veil);
  EXPECT_TRUE(c.view->isHidden()) << "before any state";
  EXPECT_TRUE(c.veil->isHidden());
  EXPECT_EQ(c.view->toolTip(), "Downloaded Book");
  EXPECT_EQ(c.view->accessibilityLabel(), "Downloaded Book");
  EXPECT_FALSE(c.veil->isAccessibilityElement());
  ASSERT_TRUE(c.veil->layer());
  EXPECT_FLOAT_EQ(c.veil->layer()->opacity(), 0.7f);
  EXPECT_TRUE(near(*c.veil->layer()->backgroundColor(), rgb(0x000000)));

  c.book->downloadState() = DownloadState::downloading(0.25f);
  EXPECT_FALSE(c.view->isHidden());
  EXPECT_FALSE(c.veil->isHidden());
  EXPECT_FALSE(c.view->image());
  EXPECT_DOUBLE_EQ(c.view->endAngle(), 270);
  EXPECT_EQ(c.view->toolTip(), "Downloading, 25%");
  EXPECT_EQ(c.view->accessibilityLabel(), "Downloaded Book") << "progress does not change the label";

  c.book->downloadState() = DownloadState::downloading(0.5f);
  EXPECT_DOUBLE_EQ(c.view->endAngle(), 180) << "the progress delivered, not the one held before";

  c.book->downloadState() = DownloadState::bookOnDevice();
  EXPECT_FALSE(c.view->isHidden());
  EXPECT_TRUE(c.veil->isHidden());
  EXPECT_EQ(c.view->image(), NSImage::imageNamed("checkmark_circle_fill"));
  EXPECT_EQ(c.view->toolTip(), "Downloaded Book");

  c.book->downloadState() = DownloadState::bookInCloud();
  EXPECT_TRUE(c.view->isHidden());
  EXPECT_FALSE(c.view->toolTip());
  EXPECT_EQ(c.view->toolTipString(), "");
  EXPECT_DOUBLE_EQ(c.view->endAngle(), 360);

  c.view->setToolTipHidden(false);
  EXPECT_EQ(c.view->toolTip(), "");
}

TEST(DownloadProgressImageView, ABookAlreadyOnTheDeviceShowsTheCheckMarkAtOnce)
{
  Cover c;
  c.book->downloadState() = DownloadState::bookOnDevice();
  c.view->configure(c.book, nullptr);
  EXPECT_FALSE(c.view->isHidden());
  EXPECT_TRUE(c.view->image());
  c.view->setToolTipHidden(true);
  EXPECT_FALSE(c.view->toolTip());
  c.view->setToolTipHidden(false);
  EXPECT_EQ(c.view->toolTip(), "Downloaded Book");
}

TEST(DownloadProgressImageView, ConfiguringAgainEndsTheEarlierSubscription)
{
  Cover c;
  c.view->configure(c.book, nullptr);
  auto other = bookViewModelOf("book-2");
  c.view->configure(other, nullptr);
  c.book->downloadState() = DownloadState::bookOnDevice();
  EXPECT_TRUE(c.view->isHidden()) << "the first book no longer reaches the view";
  other->downloadState() = DownloadState::downloading(0.1f);
  EXPECT_FALSE(c.view->isHidden());

  // A book model that goes away leaves the view as it was.
  auto gone = bookViewModelOf("book-3");
  c.view->configure(gone, nullptr);
  gone.reset();
  EXPECT_FALSE(c.view->bookViewModel());
}

TEST(DownloadProgressImageView, ProgressIsAnnouncedAtMostEveryFiveSeconds)
{
  Cover c;
  c.view->configure(c.book, nullptr);
  AnnouncementLog::clear();
  std::vector<std::string> tooltips;
  for (int second = 0; second <= 12; ++second) {
    c.book->downloadState() = DownloadState::downloading(second / 12.0f);
    tooltips.push_back(*c.view->toolTip());
    advanceClock(1);
  }
  EXPECT_EQ(AnnouncementLog::announcements(),
            (std::vector<std::string>{"Downloading, 0%", "Downloading, 42%", "Downloading, 83%"}));
  EXPECT_EQ(tooltips[1], "Downloading, 8%") << "the tooltip follows every update";
  EXPECT_EQ(tooltips.back(), "Downloading, 100%");
}

TEST(DownloadProgressImageView, ResetAndProgressZeroShareTheEmptyRing)
{
  Cover c;
  c.view->setProgress(0);
  EXPECT_DOUBLE_EQ(c.view->endAngle(), 360);
  c.view->setProgress(0.75f);
  EXPECT_DOUBLE_EQ(c.view->endAngle(), 90);
  c.view->reset();
  EXPECT_DOUBLE_EQ(c.view->endAngle(), 360);
  c.view->showDownloading();
  EXPECT_DOUBLE_EQ(c.view->endAngle(), 360);
  EXPECT_FALSE(c.view->isHidden());
}

// The view is 40 × 30: its ring lies in a 30-point square centred at (20, 15), radius
// 13 and 2 wide. The pixels looked at sit 12.5 to 13 from the centre.
TEST(DownloadProgressImageView, TheRingShowsTheArcFromTheTopClockwise)
{
  Cover c;
  c.view->setProgress(0.25f);
  auto picture = FrameCapture::of(*c.view);
  EXPECT_TRUE(picture.savePNG(LEXISHELF_TEST_OUTPUT_DIR "/download-ring-quarter.png"));
  const int cx = 20, cy = 15; // the capture's rows run top to bottom
  const CGColor arc = paletteThemeColor6A()->cgColor();
  const CGColor track = rgb(0xFFFFFF);
  EXPECT_TRUE(near(picture.pixel(cx + 12, cy - 3), arc)) << "right, just above the middle";
  EXPECT_TRUE(near(picture.pixel(cx + 9, cy - 9), arc)) << "upper right";
  EXPECT_TRUE(near(picture.pixel(cx - 13, cy), track)) << "left: only the track";
  EXPECT_TRUE(near(picture.pixel(cx + 12, cy + 2), track)) << "just below the right: past the arc's end";
  EXPECT_TRUE(near(picture.pixel(cx, cy + 12), track)) << "bottom: only the track";
  EXPECT_TRUE(near(picture.pixel(cx, cy), track)) << "the stop square";
  c.view->setProgress(0.5f);
  picture = FrameCapture::of(*c.view);
  EXPECT_TRUE(near(picture.pixel(cx + 9, cy + 8), arc)) << "lower right, within the half";
  EXPECT_TRUE(near(picture.pixel(cx - 10, cy + 8), track)) << "lower left stays empty";

  c.view->setImage(NSImage::imageNamed("checkmark_circle_fill"));
  picture = FrameCapture::of(*c.view);
  EXPECT_FALSE(near(picture.pixel(cx + 12, cy - 3), arc)) << "with the check mark no ring is drawn";
}

TEST(PercentCircleView, SetUpFromItsInterfaceFileItHasTwoRingsInOrder)
{
  auto view = make<PercentCircleView>(NSCoder{});
  view->setFrame({0, 0, 100, 100});
  view->setupLayers(view->layer(), view->frame(), 16, 18, -1.5708);
  ASSERT_TRUE(view->layer());
  const auto& layers = view->layer()->sublayers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0], view->progressLineLayer()) << "the track below the arc";
  EXPECT_EQ(layers[1], view->progressLayer());
  EXPECT_EQ(view->progressLayer()->lineWidth(), 16);
  EXPECT_EQ(view->progressLineLayer()->lineWidth(), 18);
  EXPECT_EQ(view->progressLayer()->strokeEnd(), 0);
  EXPECT_FALSE(view->progressLayer()->fillColor());
  EXPECT_TRUE(near(*view->progressLayer()->strokeColor(), rgb(0xE06107)));
  EXPECT_TRUE(near(*view->progressLineLayer()->strokeColor(), paletteNavbarAndButtonsBackground()->cgColor()));
  // Diameter 100 − 19 = 81, centred at (49, 50).
  const NSRect box = view->progressLineLayer()->path()->boundingBox();
  EXPECT_NEAR(box.width(), 81, 1e-6);
  EXPECT_NEAR(box.origin.x + box.width() / 2, 49, 1e-6);
  EXPECT_NEAR(box.origin.y + box.height() / 2, 50, 1e-6);
  const NSRect turned = view->progressLayer()->path()->boundingBox();
  EXPECT_NEAR(turned.origin.x + turned.width() / 2, 49, 1e-3) << "the arc turns about the same centre";

  view->setupThinRing();
  EXPECT_EQ(view->layer()->sublayers().size(), 2u) << "set up again, not duplicated";
  EXPECT_EQ(view->progressLayer()->lineWidth(), 6);
  EXPECT_EQ(view->progressLineLayer()->lineWidth(), 7);
}

TEST(PercentCircleView, EveryChangeAnimatesTheArcInAFifthOfASecond)
{
  auto view = make<PercentCircleView>(NSCoder{});
  view->setFrame({0, 0, 100, 100});
  view->setupThinRing();
  view->setPercent(50);
  EXPECT_FLOAT_EQ(view->percent(), 0.5f);
  EXPECT_DOUBLE_EQ(view->progressLayer()->strokeEnd(), 0.5);
  auto animation = std::dynamic_pointer_cast<CABasicAnimation>(view->progressLayer()->animation("animation"));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->keyPath(), "strokeEnd");
  EXPECT_DOUBLE_EQ(std::any_cast<CGFloat>(animation->fromValue()), 0);
  EXPECT_DOUBLE_EQ(std::any_cast<CGFloat>(animation->toValue()), 0.5);
  EXPECT_DOUBLE_EQ(animation->duration(), 0.2);
  EXPECT_EQ(animation->fillMode(), CAMediaTimingFillMode::forwards);

  view->setPercent(100);
  EXPECT_DOUBLE_EQ(view->progressLayer()->strokeEnd(), 1.0);
  const auto running = view->progressLayer()->animation("animation");
  view->updateLayer();
  EXPECT_EQ(view->progressLayer()->animation("animation"), running)
      << "a redraw at the same fraction leaves the running animation alone";
  view->setColor(fromHex("#00FF00"));
  EXPECT_TRUE(near(*view->progressLayer()->strokeColor(), rgb(0x00FF00)));
  EXPECT_DOUBLE_EQ(view->progressLayer()->strokeEnd(), 1.0);
}

} // namespace
