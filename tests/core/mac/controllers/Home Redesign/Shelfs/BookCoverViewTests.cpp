// The declarative cover of a book: its picture, its badge by download state, its
// spoken label, its button, its one shared load and its growth with the text size.
#include "core/mac/controllers/Home Redesign/Shelfs/BookCoverView.h"

#include "core/mac/controllers/Library/Downloads/BookDownloadIndicatorView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/app/ScaledToFillImageView.h"
#include "platform/appkit/app/ShapeView.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "support/CoverBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

template <class T>
std::shared_ptr<T> find(const std::shared_ptr<NSView>& view)
{
  if (auto found = std::dynamic_pointer_cast<T>(view))
    return found;
  for (const auto& subview : view->subviews())
    if (auto found = find<T>(subview))
      return found;
  return nullptr;
}

std::shared_ptr<BookViewModel> coverBook(bool onDevice, std::optional<std::pair<int, int>> cover = std::nullopt)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-1";
  fields.title = "Tides, 2nd Edition";
  fields.titleNoEdition = "Tides";
  return std::make_shared<BookViewModel>(
      std::make_shared<CoverBook>(onDevice, std::make_shared<JQBookMetadata>(fields), cover, 0.2));
}

class BookCover : public testing::Test {
protected:
  std::shared_ptr<NSHostingView> host(const std::shared_ptr<BookViewModel>& model, NSRect frame = {0, 0, 220, 292})
  {
    auto view = make<NSHostingView>(std::make_shared<BookCoverView>(model, 220, 292, 18));
    view->setFrame(frame);
    window->contentView()->addSubview(view);
    return view;
  }
  static void settle() { VirtualScheduler::current().advance(1); }

  std::shared_ptr<NSWindow> window = [] {
    auto made = make<NSWindow>(NSRect{0, 0, 800, 400});
    made->makeKeyAndOrderFront({});
    return made;
  }();
};

TEST_F(BookCover, ShowsTheBadgeAndSpokenLabelOfEachDownloadState)
{
  const auto model = coverBook(false);
  const auto cover = host(model);
  const auto shown = cover->hostedView();
  EXPECT_EQ(find<PlainButton>(shown)->accessibilityLabel(), "Book card for Tides");
  EXPECT_EQ(find<ScaledToFillImageView>(shown)->image(), NSImage::imageNamed("default-cover"));
  EXPECT_FALSE(find<BookDownloadIndicatorView>(shown));
  EXPECT_FALSE(find<ShapeView>(shown)) << "no badge in the cloud";

  model->downloadState() = DownloadState::downloading(0.25f);
  settle();
  const auto ring = find<BookDownloadIndicatorView>(cover->hostedView());
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->progress(), 0.25);
  EXPECT_EQ(ring->frame(), (NSRect{220 - 6 - 18, 292 - 6 - 18, 18, 18})) << "top trailing, 6 points in";
  EXPECT_FALSE(find<ShapeView>(cover->hostedView()));

  model->downloadState() = DownloadState::bookOnDevice();
  settle();
  const auto onDevice = cover->hostedView();
  EXPECT_FALSE(find<BookDownloadIndicatorView>(onDevice));
  const auto disc = find<ShapeView>(onDevice);
  const auto mark = find<NSImageView>(onDevice);
  ASSERT_TRUE(disc && mark);
  EXPECT_EQ(disc->frame(), (NSRect{220 - 7 - 20, 292 - 7 - 20, 20, 20})) << "one point wider than the mark each side";
  EXPECT_EQ(mark->frame(), (NSRect{220 - 8 - 18, 292 - 8 - 18, 18, 18}));
  EXPECT_FALSE(mark->isAccessibilityElement()) << "the button already says so";
  EXPECT_EQ(find<PlainButton>(onDevice)->accessibilityLabel(), "Book card for downloaded book: Tides");

  model->downloadState() = DownloadState::bookInCloud();
  settle();
  EXPECT_FALSE(find<ShapeView>(cover->hostedView())) << "the check mark goes with a removal";
  EXPECT_EQ(find<PlainButton>(cover->hostedView())->accessibilityLabel(), "Book card for Tides");
}

// The badge of a book on the device: a dark round mark whose check lets the white disc
// show through, in either look. Points of the 18-point mark, from its top-left corner.
TEST_F(BookCover, TheCheckMarkStandsOutOnItsWhiteDiscInBothLooks)
{
  const auto model = coverBook(true);
  const auto cover = host(model);
  settle();
  const auto mark = find<NSImageView>(cover->hostedView());
  ASSERT_TRUE(mark);
  const auto brightness = [](const CGColor& c) { return (c.red + c.green + c.blue) / 3; };
  for (const auto& [look, name] : {std::pair{NSAppearance::Name::aqua, "light"}, std::pair{NSAppearance::Name::darkAqua, "dark"}}) {
    SCOPED_TRACE(name);
    NSApp->setAppearance(NSAppearance::named(look));
    const auto image = FrameCapture::of(*window);
    const NSRect box = mark->convertTo(mark->bounds(), nullptr);
    const auto at = [&](CGFloat x, CGFloat y) {
      // The brightest and the darkest of the pixels around the point.
      double most = 0, least = 1;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const double b =
              brightness(image.pixel(int(box.minX() + x) + dx, int(image.height() - box.maxY() + y) + dy));
          most = std::max(most, b);
          least = std::min(least, b);
        }
      return std::pair{most, least};
    };
    EXPECT_LT(at(9, 3).second, 0.35) << "the mark's round body, above the check";
    EXPECT_LT(at(3, 7.5).second, 0.35) << "the body, left of the check";
    EXPECT_GT(at(10.5, 9).first, 0.8) << "the check, the disc showing through";
  }
  NSApp->setAppearance(nullptr);
}

TEST_F(BookCover, OneBookLoadsItsCoverOnceForAllItsViews)
{
  const auto model = coverBook(true, std::pair{300, 400});
  const auto card = host(model);
  const auto info = host(model, {300, 0, 120, 160});
  EXPECT_TRUE(model->active()) << "on screen";
  settle();
  EXPECT_EQ(static_cast<CoverBook&>(*model->book()).loads, 1);
  for (const auto& cover : {card, info}) {
    const auto picture = find<ScaledToFillImageView>(cover->hostedView())->image();
    ASSERT_TRUE(picture);
    EXPECT_NE(picture, NSImage::imageNamed("default-cover")) << "both show it when it arrives";
    EXPECT_EQ(picture->size(), (NSSize{300, 400}));
  }
}

TEST_F(BookCover, BytesThatAreNoPictureShowTheDefaultCover)
{
  const auto model = coverBook(false);
  model->coverItem() = BookCoverItem{{1, 2, 3}, true};
  const auto cover = host(model);
  EXPECT_EQ(find<ScaledToFillImageView>(cover->hostedView())->image(), NSImage::imageNamed("default-cover"));
}

TEST_F(BookCover, APressOpensABookOnTheDevice)
{
  const auto model = coverBook(true);
  std::vector<std::shared_ptr<BookViewModel>> opened;
  model->onOpenBookRequest = [&opened](const std::shared_ptr<BookViewModel>& book) { opened.push_back(book); };
  const auto cover = host(model);
  const auto button = find<PlainButton>(cover->hostedView());
  TestEvents::click(*button, {110, 146});
  EXPECT_EQ(opened, std::vector{model});
}

TEST_F(BookCover, TheCoverAndBadgeGrowWithTheTextSizeButNotThePaddings)
{
  NSPlatformSettings::shared().setTextSizeFactor(1.5);
  const auto model = coverBook(true);
  const auto cover = host(model);
  EXPECT_EQ(cover->intrinsicContentSize(), (NSSize{330, 438}));
  cover->setFrame({0, 0, 330, 438});
  settle();
  const auto mark = find<NSImageView>(cover->hostedView());
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->frame(), (NSRect{330 - 8 - 27, 438 - 8 - 27, 27, 27}));
}

TEST_F(BookCover, ADownloadsProgressKeepsTheDecodedPictureANewCoverReplacesIt)
{
  const auto model = coverBook(false, std::pair{300, 400});
  const auto cover = host(model);
  settle();
  const auto picture = find<ScaledToFillImageView>(cover->hostedView());
  const auto decoded = picture->image();
  ASSERT_EQ(decoded->size(), (NSSize{300, 400}));
  for (const float progress : {0.1f, 0.5f, 0.9f}) {
    model->downloadState() = DownloadState::downloading(progress);
    settle();
  }
  EXPECT_EQ(find<ScaledToFillImageView>(cover->hostedView()), picture) << "updated in place";
  EXPECT_EQ(picture->image(), decoded) << "not decoded again";

  model->coverItem() = std::nullopt;
  settle();
  EXPECT_EQ(picture->image(), NSImage::imageNamed("default-cover"));
}

} // namespace
