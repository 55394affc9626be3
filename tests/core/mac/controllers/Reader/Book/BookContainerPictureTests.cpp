// The book container as a reader sees it: "Next" at a chapter's end in the light and
// the night page colours, and a focused keyboard sizer. The pictures are kept under
// the build folder.
#include "BookContainerFixture.h"

#include "platform/appkit/testing/FrameCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

std::string capturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

bool near(const CGColor& colour, int red, int green, int blue)
{
  return std::abs(colour.red * 255 - red) < 4 && std::abs(colour.green * 255 - green) < 4 &&
         std::abs(colour.blue * 255 - blue) < 4;
}

class BookContainerPictures : public BookContainerTest {
protected:
  // The capture's pixel at a point of a view (its own coordinates).
  CGColor pixelOf(const FrameCapture& capture, const NSView& view, NSPoint at)
  {
    const auto inWindow = view.convertTo(at, nullptr);
    return capture.pixel(int(inWindow.x), capture.height() - 1 - int(inWindow.y));
  }
};

TEST_F(BookContainerPictures, NextAtAChaptersEndInTheLightAndTheNightColours)
{
  populate();
  viewer->navigate(*book->createLocation("epubcfi(/6/8[ch01]!/4:0)"));
  advance(1);
  delegate->didScroll(true, false);
  advance(0.6);
  ASSERT_TRUE(forwardShown());
  const auto button = container->forwardButton();
  // Past the chevron and the title: the button's own background.
  const NSPoint plain{button->bounds().width() - 6, button->bounds().midY()};

  const struct {
    JQBookContentModeEnum mode;
    const char* file;
    int red, green, blue;
  } looks[] = {{JQBookContentModeEnum::day, "book-next-light.png", 0xFF, 0xFF, 0xFF},
               {JQBookContentModeEnum::night, "book-next-dark.png", 0x34, 0x35, 0x38}};
  for (const auto& look : looks) {
    container->applyAppearance(look.mode);
    settle();
    const auto picture = FrameCapture::onScreen(*window);
    ASSERT_TRUE(picture.savePNG(capturePath(look.file).c_str()));
    EXPECT_TRUE(near(pixelOf(picture, *button, plain), look.red, look.green, look.blue)) << look.file;
    const auto border = pixelOf(picture, *button, {button->bounds().midX(), 0.5});
    EXPECT_FALSE(near(border, look.red, look.green, look.blue)) << look.file << ": the border in the tint";
  }
}

TEST_F(BookContainerPictures, AFocusedSizerIsABlueStripAlongThePanelsEdge)
{
  populate();
  container->updateSplitterStates(BookContainerViewController::SplitterSizability::both,
                                  BookContainerViewController::SplitterSizability::both);
  for (const auto mode : {JQBookContentModeEnum::day, JQBookContentModeEnum::night}) {
    container->applyAppearance(mode);
    const auto sizer = container->leadingSizerView();
    ASSERT_TRUE(window->makeFirstResponder(sizer));
    settle();
    const auto picture = FrameCapture::onScreen(*window);
    ASSERT_TRUE(picture.savePNG(
        capturePath(mode == JQBookContentModeEnum::day ? "book-sizer-light.png" : "book-sizer-dark.png").c_str()));
    EXPECT_TRUE(near(pixelOf(picture, *sizer, {2, sizer->bounds().midY()}), 0x00, 0x93, 0xC4));
    window->makeFirstResponder(container->trailingSizerView());
    settle();
    const auto after = FrameCapture::onScreen(*window);
    EXPECT_FALSE(near(pixelOf(after, *sizer, {2, sizer->bounds().midY()}), 0x00, 0x93, 0xC4)) << "focus moved on";
  }
}

} // namespace
