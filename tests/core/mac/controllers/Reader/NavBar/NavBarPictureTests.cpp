// The navigation bar as a reader sees it, light and dark: the bar with its labels, the
// slider's bubble and a bookmarked page, the bookmarks tip and the go-to-page popup.
// The pictures are kept under the build folder.
#include "NavBarFixture.h"

#include "core/mac/controllers/Reader/NavBar/CustomSliderCell.h"
#include "core/mac/controllers/Reader/NavBar/GoToPageViewController.h"
#include "core/mac/controllers/Reader/NavBar/SliderTooltipViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSPopover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

std::string picturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

bool near(const CGColor& a, const CGColor& b, double tolerance = 4.0 / 255)
{
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

std::string hex(const CGColor& c)
{
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", int(std::lround(c.red * 255)), int(std::lround(c.green * 255)),
                int(std::lround(c.blue * 255)));
  return text;
}

// A rectangle of a view in the window's picture: top-left origin.
NSRect inPicture(const NSView& view, NSRect rect, const FrameCapture& picture)
{
  const NSRect inWindow = view.convertTo(rect, nullptr);
  return {inWindow.minX(), picture.height() - inWindow.maxY(), inWindow.width(), inWindow.height()};
}

bool anyPixelNear(const FrameCapture& picture, NSRect rect, const CGColor& colour)
{
  for (int x = int(rect.minX()); x < int(rect.maxX()); ++x)
    for (int y = int(rect.minY()); y < int(rect.maxY()); ++y)
      if (near(picture.pixel(x, y), colour, 10.0 / 255))
        return true;
  return false;
}

class NavBarPictures : public NavBarTest, public testing::WithParamInterface<int> {
protected:
  NavBarPictures() : dark(GetParam() == 1)
  {
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
  }
  ~NavBarPictures() override { NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua)); }
  std::string file(const std::string& what) const
  {
    return picturePath("navbar-" + what + (dark ? "-dark.png" : "-light.png"));
  }

  bool dark;
};

} // namespace

TEST_P(NavBarPictures, TheBarWithLabelsABubbleAndABookmarkedPage)
{
  open();
  deliverBookLabels();
  const auto labels = bookPageLabels();
  goTo(*labels[labels.size() / 2].second);
  // The demo book is side-loaded, which hides the button; shown as for a library book.
  bar->bookmarkButton()->setHidden(false);
  bar->toggleBookmark();
  advance(NavBarViewController::tipCloseDelay + NavBarSlider::enableDelay);
  settle();
  const auto slider = bar->bookLocationSlider();
  slider->setDoubleValue(0.5);
  slider->setLocationTooltip(field(), "Chapter Two");
  slider->showTooltip();
  settle();
  FrameCapture::of(*window);
  const auto picture = FrameCapture::of(*window);
  ASSERT_TRUE(picture.savePNG(file("bar").c_str()));
  ASSERT_TRUE(slider->currentPopup()->popover());
  const auto bubble = FrameCapture::of(*slider->currentPopup()->popover());
  ASSERT_TRUE(bubble.savePNG(file("bubble").c_str()));
  const NSRect text{0, 0, CGFloat(bubble.width()), CGFloat(bubble.height())};
  EXPECT_TRUE(anyPixelNear(bubble, text, paletteDarkItemBorder()->cgColor())) << "the bubble's panel";
  EXPECT_TRUE(anyPixelNear(bubble, text, paletteBrightText()->cgColor())) << "the bubble's text";

  const auto cell = slider->sliderCell();
  const auto knob = cell->knobRect(false);
  const auto barRect = cell->barRect(false);
  const auto knobInPicture = inPicture(*slider, knob, picture);
  const auto barY = inPicture(*slider, barRect, picture).midY();
  const auto filled = picture.pixel(int(knobInPicture.minX()) - 3, int(barY));
  const auto empty = picture.pixel(int(knobInPicture.maxX()) + 3, int(barY));
  EXPECT_TRUE(near(filled, paletteThemeColor4A()->cgColor())) << "filled " << hex(filled);
  EXPECT_TRUE(near(empty, paletteSliderEmpty()->cgColor())) << "empty " << hex(empty);
  EXPECT_TRUE(anyPixelNear(picture, knobInPicture, paletteNavbarAndButtonsForeground()->cgColor())) << "the ring";
  const auto middle = picture.pixel(int(knobInPicture.minX()) + int(std::min(knob.size.width, knob.size.height) / 2),
                                    int(knobInPicture.minY()) + int(std::min(knob.size.width, knob.size.height) / 2));
  EXPECT_TRUE(near(middle, paletteAllOnes()->cgColor())) << "the disc " << hex(middle);
  const auto bookmark = bar->bookmarkButton();
  ASSERT_TRUE(bookmark->usingBaseImage());
  EXPECT_TRUE(anyPixelNear(picture, inPicture(*bookmark, bookmark->bounds(), picture),
                           paletteBrandPrimary()->cgColor()))
      << "the bookmarked tint";
}

TEST_P(NavBarPictures, TheBookmarksTipAndTheGoToPagePopup)
{
  open();
  deliverBookLabels();
  goTo(*bookPageLabels()[5].second);
  bar->toggleBookmark();
  advance(0.5); // the tip stays up for 5 s
  ASSERT_TRUE(bar->instructionPopup());
  ASSERT_TRUE(bar->instructionPopup()->popover());
  const auto tip = FrameCapture::of(*bar->instructionPopup()->popover());
  ASSERT_TRUE(tip.savePNG(file("bookmark-tip").c_str()));
  EXPECT_TRUE(near(tip.pixel(tip.width() - 4, tip.height() / 2), paletteDarkItemBorder()->cgColor()))
      << "the tip's panel " << hex(tip.pixel(tip.width() - 4, tip.height() / 2));

  ModalScripts::push([&](NSWindow& popup) {
    auto& content = *coordinator->goToPageVC();
    content.pageNumber()->setStringValue("12");
    FrameCapture::of(popup);
    const auto picture = FrameCapture::of(popup);
    EXPECT_TRUE(picture.savePNG(file("go-to-page").c_str()));
    EXPECT_TRUE(near(picture.pixel(4, picture.height() - 4), paletteDefaultBackground()->cgColor()))
        << "the popup's background " << hex(picture.pixel(4, picture.height() - 4));
    content.cancelButton()->performClick({});
  });
  coordinator->showGoToPage();
  settle();
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, NavBarPictures, testing::Values(0, 1));
