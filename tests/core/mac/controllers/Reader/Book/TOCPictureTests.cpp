// The index panel and its book-options menu as a reader sees them, light and dark,
// kept as pictures in the build folder.
#include "TOCTestBooks.h"
#include "support/ImageButtonLook.h"

#include "core/mac/ColorTestSupport.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/coordinators/Reader/TOCMenuCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/buttons/TOCButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace toc_picture_tests {

namespace {

std::string picturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

void useAppearance(const NSAppearance::Name& appearance)
{
  NSApp->setAppearance(NSAppearance::named(appearance));
  settleToc();
}

// Views take their layer colours as they draw: what that changed shows at the next.
FrameCapture settledCapture(NSWindow& window)
{
  FrameCapture::of(window);
  return FrameCapture::of(window);
}

std::vector<TocNode> anatomy()
{
  return {
      {"Cover", 0, {}, "i", BookNavigation::frontMatter},
      {"Muscles", 100, {{"Fibres", 120, {}, "13"}, {"Tendons", 200, {}, "14"}}, "12"},
      {"Bones", 300, {{"Skull", 300, {}, "20"}, {"Spine", 400, {}, "21"}}, "20"},
      {"Index", 900, {}, "99", BookNavigation::backMatter},
  };
}

// A rectangle of a view in the window's picture: top-left origin.
NSRect inPicture(NSView& view, NSWindow& window)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = window.contentView()->frame().height();
  return {inWindow.minX(), height - inWindow.maxY(), inWindow.width(), inWindow.height()};
}

CGColor middleOf(const FrameCapture& picture, NSRect rect) { return picture.pixel(int(rect.midX()), int(rect.midY())); }

int inkIn(const FrameCapture& picture, NSRect rect, const CGColor& ground)
{
  int count = 0;
  for (int x = int(rect.minX()); x < int(rect.maxX()); ++x)
    for (int y = int(rect.minY()); y < int(rect.maxY()); ++y) {
      const auto c = picture.pixel(x, y);
      count += std::abs(c.red - ground.red) + std::abs(c.green - ground.green) + std::abs(c.blue - ground.blue) > 0.3;
    }
  return count;
}

// What a text drawn in a rectangle reads as against the ground: the pixel that stands
// out most, a glyph's core.
CGColor strongestInk(const FrameCapture& picture, NSRect rect, const CGColor& ground)
{
  CGColor strongest = ground;
  double most = 0;
  for (int x = int(rect.minX()); x < int(rect.maxX()); ++x)
    for (int y = int(rect.minY()); y < int(rect.maxY()); ++y) {
      const auto c = picture.pixel(x, y);
      const double distance =
          std::abs(c.red - ground.red) + std::abs(c.green - ground.green) + std::abs(c.blue - ground.blue);
      if (distance > most) {
        most = distance;
        strongest = c;
      }
    }
  return strongest;
}

struct Look {
  const char* name;
  const NSAppearance::Name* appearance;
};

class TOCPictures : public testing::TestWithParam<int> {
protected:
  TOCPictures()
  {
    static const Look looks[] = {{"light", &NSAppearance::Name::aqua}, {"dark", &NSAppearance::Name::darkAqua}};
    look = looks[GetParam()];
    useAppearance(*look.appearance);
    registerUIKitScenes();
    registerReaderPanelScenes();
  }
  ~TOCPictures() override { useAppearance(NSAppearance::Name::aqua); }
  std::string file(const std::string& what) const { return picturePath("toc-" + what + "-" + look.name + ".png"); }

  Look look{"light", &NSAppearance::Name::aqua};
};

TEST_P(TOCPictures, ThePanelWithAnOpenChapterItsCurrentEntryAndAHoveredRow)
{
  TOCPanel panel;
  panel.deliver(tocRoot(anatomy()));
  panel.controller->sync(tocAt(130), true);
  panel.layout();
  auto hovered = panel.cellOf("Bones");
  auto title = hovered->titleButton();
  TestEvents::moveMouse(*title, {title->frame().width() / 2, title->frame().height() / 2});
  panel.layout();
  const auto picture = settledCapture(*panel.window);
  ASSERT_TRUE(picture.savePNG(file("panel").c_str()));

  const auto ground = paletteTOCBackground()->cgColor();
  auto outline = panel.outline();
  const NSRect list = inPicture(*panel.controller->scrollView(), *panel.window);
  EXPECT_TRUE(near(picture.pixel(int(list.minX()) + 4, int(list.maxY()) - 8), ground)) << "below the last row";
  auto current = panel.cellOf("Fibres");
  ASSERT_FALSE(current->currentPageLine()->isHidden());
  EXPECT_TRUE(
      near(middleOf(picture, inPicture(*current->currentPageLine(), *panel.window)), paletteThemeColor7A()->cgColor()))
      << "the current entry's bar";
  const NSRect hoverArea = inPicture(*hovered->innerView(), *panel.window);
  EXPECT_TRUE(near(picture.pixel(int(hoverArea.maxX()) - 12, int(hoverArea.minY()) + 3),
                   paletteHoverBackgroundColor()->cgColor()))
      << "the hovered row";
  const NSRect otherRow = inPicture(*panel.cellOf("Index")->innerView(), *panel.window);
  EXPECT_TRUE(near(picture.pixel(int(otherRow.maxX()) - 12, int(otherRow.minY()) + 3), ground));
  EXPECT_GT(inkIn(picture, inPicture(*current->titleButton(), *panel.window), ground), 20) << "the title is drawn";
  EXPECT_GT(inkIn(picture, inPicture(*panel.controller->bookTitle(), *panel.window), ground), 20) << "the header";

  // The hovered row keeps its chevron and a title that reads on the hover ground: in
  // the blue of that ground the chevron vanished, and the title's dark text on it fell
  // below a readable contrast.
  const auto hoverGround = paletteHoverBackgroundColor()->cgColor();
  auto chevron = hovered->disclosureButton();
  ASSERT_FALSE(chevron->isHidden());
  // The chevron's glyph stands in the middle of its box, well inside the row.
  const auto glyph = [&] { return inPicture(*chevron, *panel.window).insetBy(6, 6); };
  EXPECT_GT(inkIn(picture, glyph(), hoverGround), 6) << "the hovered row's chevron";
  EXPECT_GE(contrast(strongestInk(picture, glyph(), hoverGround), hoverGround), 4.5)
      << "the hovered row's chevron against the hover ground, as its title";
  const CGColor titleInk = strongestInk(picture, inPicture(*title, *panel.window), hoverGround);
  EXPECT_GE(contrast(titleInk, hoverGround), 4.5) << "the hovered row's title against the hover ground";
  // The pointer gone, the row is as before.
  TestEvents::moveMouse(*panel.window, {-20, -20});
  panel.layout();
  const auto after = settledCapture(*panel.window);
  EXPECT_TRUE(near(after.pixel(int(hoverArea.maxX()) - 12, int(hoverArea.minY()) + 3), ground));
  EXPECT_GE(contrast(strongestInk(after, inPicture(*title, *panel.window), ground), ground), 4.5) << "the title again";
  EXPECT_GT(inkIn(after, glyph(), ground), 6) << "the chevron again";

  // The book-options button beside the header is its three dots alone on the panel's ground.
  auto more = panel.controller->popupMenuButton();
  const auto moreLook = imageButtonLook(picture, boxInPicture(*more, *panel.window->contentView()));
  EXPECT_EQ(moreLook.bezelPixels, 0) << "a bezel round the book-options button";
  EXPECT_GT(moreLook.pictureWidth, 0.5) << "its three dots at their own size";
}

// The bar that marks the reader's entry stays plain to see while the pointer is over
// that entry: it was of nearly the hover ground's blue, in the dark look the very same.
TEST_P(TOCPictures, TheCurrentEntrysBarStandsOutOnTheHoverGround)
{
  TOCPanel panel;
  panel.deliver(tocRoot(anatomy()));
  panel.controller->sync(tocAt(130), true);
  panel.layout();
  auto current = panel.cellOf("Fibres");
  auto bar = current->currentPageLine();
  ASSERT_FALSE(bar->isHidden());
  auto title = current->titleButton();
  TestEvents::moveMouse(*title, {title->frame().width() / 2, title->frame().height() / 2});
  panel.layout();
  const auto picture = settledCapture(*panel.window);
  ASSERT_TRUE(picture.savePNG(file("hovered-current").c_str()));

  const auto hoverGround = paletteHoverBackgroundColor()->cgColor();
  const NSRect row = inPicture(*current->innerView(), *panel.window);
  ASSERT_TRUE(near(picture.pixel(int(row.maxX()) - 12, int(row.minY()) + 2), hoverGround)) << "the row is hovered";
  // The bar's own pixels: its middle column, clear of its edges.
  const NSRect drawn = inPicture(*bar, *panel.window);
  ASSERT_GE(drawn.width(), 3);
  double weakest = 21;
  for (int y = int(drawn.minY()) + 2; y < int(drawn.maxY()) - 2; ++y)
    weakest = std::min(weakest, contrast(picture.pixel(int(drawn.midX()), y), hoverGround));
  EXPECT_GE(weakest, 3.0) << "the current entry's bar against the hover ground";
  EXPECT_GE(contrast(strongestInk(picture, inPicture(*title, *panel.window), hoverGround), hoverGround), 4.5)
      << "the hovered current entry's title";

  // The pointer gone, the bar is in its own colour again on the panel's ground.
  TestEvents::moveMouse(*panel.window, {-20, -20});
  panel.layout();
  const auto after = settledCapture(*panel.window);
  EXPECT_TRUE(near(middleOf(after, drawn), paletteThemeColor7A()->cgColor())) << "the bar at rest";
  EXPECT_TRUE(near(after.pixel(int(row.maxX()) - 12, int(row.minY()) + 2), paletteTOCBackground()->cgColor()));
}

TEST_P(TOCPictures, ABookWithoutATableOfContentsSaysSo)
{
  TOCPanel panel;
  panel.deliver(tocRoot({}));
  const auto picture = settledCapture(*panel.window);
  ASSERT_TRUE(picture.savePNG(file("no-toc").c_str()));
  const auto ground = paletteTOCBackground()->cgColor();
  const NSRect label = inPicture(*panel.controller->noTOCLabel(), *panel.window);
  EXPECT_GT(inkIn(picture, label, ground), 40) << "the unavailable text";
  EXPECT_TRUE(near(picture.pixel(20, 690), ground)) << "the panel's ground where the list would be";
}

TEST_P(TOCPictures, TheBookOptionsMenu)
{
  TOCPanel panel;
  panel.deliver(tocRoot(anatomy()));
  panel.controller->popupMenuButton()->performClick({});
  settleToc();
  auto menu = panel.controller->tocMenuCoordinator()->currentPopup();
  ASSERT_TRUE(menu);
  auto window = menu->windowController()->window();
  const auto picture = settledCapture(*window);
  ASSERT_TRUE(picture.savePNG(file("book-options-menu").c_str()));
  EXPECT_EQ(picture.width(), 185);
  const auto ground = picture.pixel(picture.width() - 3, picture.height() / 2);
  EXPECT_GT(inkIn(picture, {30, 0, 150, double(picture.height()) / 2}, ground), 20) << "the first row";
  EXPECT_GT(inkIn(picture, {30, double(picture.height()) / 2, 150, double(picture.height()) / 2}, ground), 20)
      << "the second row";
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, TOCPictures, testing::Values(0, 1));

} // namespace

}  // namespace toc_picture_tests
