// The flashcard review window as a reader sees it, light and dark: the choice of cards,
// a text face with a mark given, a figure face, the end-of-deck menu and the summary.
// The pictures are kept under the build folder.
#include "FlashcardsFixture.h"

#include "core/mac/ColorTestSupport.h"

#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/ImageTextStateButton.h"
#include "core/mac/ui/images/PercentCircleView.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardProficiency.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace flashcard_review_picture_tests {

namespace {

constexpr const char* fieldGuide = "9780000000019";

std::string picturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

bool near(const CGColor& a, const CGColor& b, double tolerance)
{
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

CGColor pixelAt(const FrameCapture& picture, const NSView& view, NSPoint point)
{
  const NSPoint inWindow = view.convertTo(NSRect{point, {0, 0}}, nullptr).origin;
  return picture.pixel(int(inWindow.x), int(picture.height() - inWindow.y));
}

bool anyPixel(const FrameCapture& picture, const NSView& view, const CGColor& color)
{
  const auto bounds = view.bounds();
  for (CGFloat y = 1; y < bounds.height(); y += 1)
    for (CGFloat x = 1; x < bounds.width(); x += 1)
      if (near(pixelAt(picture, view, {x, y}), color, 12.0 / 255))
        return true;
  return false;
}

// The field guide's deck of two text cards, the first known, and a figure card first.
struct PictureReader : FlashcardsReader {
  PictureReader()
      : FlashcardsReader(fieldGuide, [] {
          spawn(
              [](std::shared_ptr<Flashcards> service) -> Task<> {
                const auto deck = co_await service->addDeck("Tidepool terms", fieldGuide);
                co_await service->addCard(deck.uuid, {0, "Neap tide"},
                                          {0, "A tide with a small range, when the sun and moon pull at right angles."});
                const auto known = co_await service->addCard(deck.uuid, {0, "Spring tide"},
                                                             {0, "A tide with a large range, at new and full moon."});
                service->addProficiency(known.uuid, 100, std::make_shared<JQTaskCallbackForFlashcardProficiency>(nullptr));
              },
              userService(DependencyValues::current()).flashcards());
          ApplicationRun::advance(2.0);
        })
  {
  }
  FlashcardReviewViewController& study()
  {
    openTab();
    const auto figure = panel->figures().front().figures.front();
    const JQFlashcardContentRecord front(1, figure->imagePath(), {{0, figure->altText}});
    const JQFlashcardContentRecord back(0, "A figure of the book");
    spawn(
        [](std::shared_ptr<Flashcards> service, std::string deck, JQFlashcardContentRecord front,
           JQFlashcardContentRecord back) -> Task<> { co_await service->addCard(deck, front, back); },
        userService(DependencyValues::current()).flashcards(), panel->decks().front()->deck.uuid, front, back);
    ApplicationRun::advance(0.5);
    row(0)->addCardsButton()->firePressed();
    ApplicationRun::advance(1.5);
    tab().studyButton()->firePressed();
    ApplicationRun::advance(2.5);
    for (const auto& window : NSApp->windows())
      if (auto content = std::dynamic_pointer_cast<FlashcardReviewViewController>(window->contentViewController()))
        review = content;
    return *review;
  }
  FrameCapture capture(const std::string& file) const
  {
    const auto window = review->view()->window();
    window->makeFirstResponder(nullptr);
    window->layoutIfNeeded();
    auto picture = FrameCapture::of(*window);
    EXPECT_TRUE(picture.savePNG(file.c_str()));
    return picture;
  }
  static void press(BasicButton& button)
  {
    button.pressed().send();
    ApplicationRun::advance(NSEvent::doubleClickInterval());
  }

  std::shared_ptr<FlashcardReviewViewController> review;
};

class FlashcardReviewPictures : public testing::TestWithParam<int> {
protected:
  FlashcardReviewPictures() : dark(GetParam() == 1)
  {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
  }
  ~FlashcardReviewPictures() override
  {
    NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  }
  std::string file(const std::string& what) const
  {
    return picturePath("flashcard-review-" + what + (dark ? "-dark.png" : "-light.png"));
  }

  bool dark;
};

} // namespace

TEST_P(FlashcardReviewPictures, EveryStateOfTheWindow)
{
  PictureReader reader;
  auto& review = reader.study();
  ASSERT_FALSE(review.reviewWeakOrAllView->isHidden()) << "one card of three is known";
  auto picture = reader.capture(file("intro"));
  EXPECT_TRUE(near(pixelAt(picture, *review.bottomBarView, {4, 4}), fromHex("#425BA1")->cgColor(), 8.0 / 255))
      << "the bar";

  PictureReader::press(*review.reviewAllButton);
  ApplicationRun::advance(2.0);
  ASSERT_FALSE(review.imageButton->isHidden()) << "the figure card comes first";
  ASSERT_TRUE(review.imageButton->image());
  picture = reader.capture(file("figure"));
  EXPECT_TRUE(anyPixel(picture, *review.percentCircle, paletteThemeColor5B()->cgColor())) << "the ring";

  PictureReader::press(*review.nextButton);
  ApplicationRun::advance(0.6);
  PictureReader::press(*review.dontKnowButton);
  ApplicationRun::advance(0.5);
  picture = reader.capture(file("text"));
  EXPECT_TRUE(anyPixel(picture, *review.xOfXLabel, paletteBrandPrimary()->cgColor())) << "the counter";
  EXPECT_TRUE(anyPixel(picture, *review.dontKnowButton, fromHex("#FED7DA")->cgColor())) << "I Don't Know it on";
  // The bar's buttons: their own blue with no bezel over it, and a picture that stands out
  // on it; the flip button on the card's ground.
  for (const auto& button : {review.bottomShuffleButton, review.bottomRepeatButton}) {
    SCOPED_TRACE(button->toolTip().value_or(""));
    const CGColor ground = pixelAt(picture, *button, {3, 3});
    EXPECT_TRUE(near(ground, paletteThemeColor5C()->cgColor(), 8.0 / 255)) << "the button's own blue";
    double strongest = 1;
    const auto bounds = button->bounds();
    for (CGFloat y = 4; y < bounds.height() - 4; ++y)
      for (CGFloat x = 4; x < bounds.width() - 4; ++x)
        strongest = std::max(strongest, contrast(pixelAt(picture, *button, {x, y}), ground));
    EXPECT_GE(strongest, 3.0) << "the picture stands out on the button";
  }
  EXPECT_TRUE(near(pixelAt(picture, *review.flipButton, {3, 3}), paletteAllOnes()->cgColor(), 8.0 / 255))
      << "the flip button on the card's ground";
  PictureReader::press(*review.nextButton);
  ApplicationRun::advance(0.6);
  PictureReader::press(*review.knowButton);
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(anyPixel(reader.capture(file("known")), *review.knowButton, fromHex("#C1EBC3")->cgColor()))
      << "I Know it on";

  PictureReader::press(*review.nextButton);
  ApplicationRun::advance(1.0);
  ASSERT_FALSE(review.restartView->isHidden());
  reader.capture(file("restart"));

  PictureReader::press(*review.doneButton);
  ApplicationRun::advance(1.0);
  picture = reader.capture(file("summary"));
  EXPECT_EQ(review.knowCount->stringValue(), "1");
  EXPECT_FALSE(review.knowCount->isHiddenOrHasHiddenAncestor());
  EXPECT_TRUE(anyPixel(picture, *review.knowCount, NSColor::white()->cgColor())) << "the count, in white";
  EXPECT_TRUE(anyPixel(picture, *review.unmarkedImage, NSColor::white()->cgColor()))
      << "the unmarked cards' icon, light on the blue";
  EXPECT_FALSE(anyPixel(picture, *review.unmarkedImage, NSColor::black()->cgColor())) << "no black line in it";
  EXPECT_TRUE(near(pixelAt(picture, *review.summaryView, {4, 4}), fromHex("#425BA1")->cgColor(), 8.0 / 255));
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, FlashcardReviewPictures, testing::Values(0, 1),
                         [](const auto& info) { return info.param == 1 ? "Dark" : "Light"; });

}  // namespace flashcard_review_picture_tests
