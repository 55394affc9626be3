#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/viewer/ViewerPresentation.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"
#include "platform/lexivane/viewer/speech/PresentationSpeechViewer.h"
#include "platform/speech/FakeSpeechEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Pages of ten characters of one chapter; the page shown is the one at `shownFrom`.
class FakePresentation : public ViewerPresentation {
public:
  std::int64_t shownFrom = 0;
  std::vector<std::int64_t> navigations;

  std::shared_ptr<NSView> view() override { return nullptr; }
  void start(const JQBookLocation& location) override { shownFrom = location.offset(); }
  std::optional<JQBookLocation> currentLocation() const override
  {
    return JQBookLocation("book-1", 0, "c0", shownFrom);
  }
  bool canShow(const JQBookLocation& location) const override { return location.bookId() == "book-1"; }
  void navigate(const JQBookLocation& location) override
  {
    navigations.push_back(location.offset());
    shownFrom = location.offset() / 10 * 10;
  }
  bool hasNextPage() const override { return true; }
  bool hasPreviousPage() const override { return true; }
  void nextPage() override {}
  void previousPage() override {}
  void viewDidResize() override {}
  bool isReflowable() const override { return true; }
  bool canSetFacingPages() const override { return false; }
  bool preferFacingPages() const override { return false; }
  void setPreferFacingPages(bool) override {}
  bool canSetContinuousScroll() const override { return false; }
  bool continuousScroll() const override { return false; }
  void setContinuousScroll(bool) override {}
  std::vector<NSRect> rectsForRange(const JQBookTextRange& range) const override
  {
    const auto start = range.startLocation().offset();
    if (start < shownFrom || start >= shownFrom + 10)
      return {};
    return {NSRect{}};
  }
};

std::shared_ptr<const BookText> oneChapter()
{
  auto text = std::make_shared<BookText>();
  text->bookId = "book-1";
  text->chapters.push_back(std::make_shared<const ChapterText>(ChapterBuilder::build(
      "<html xmlns='http://www.w3.org/1999/xhtml'><body><p>Alpha beta gamma delta</p></body></html>", 0, "c0",
      "OEBPS/c0.xhtml")));
  return text;
}

struct PresentationSpeechViewerTest : testing::Test {
  FakePresentation presentation;
  std::vector<std::string> marks;
  std::shared_ptr<PresentationSpeechViewer> viewer = std::make_shared<PresentationSpeechViewer>(
      presentation, [this](const std::optional<JQBookTextRange>& range) {
        marks.push_back(range ? std::to_string(range->startLocation().offset()) + "-" +
                                    std::to_string(range->endLocation().offset())
                              : "none");
      });
  std::shared_ptr<const BookText> text = oneChapter();
};

} // namespace

TEST_F(PresentationSpeechViewerTest, TheControllerReadsFromThePageMarksWordsAndTurnsWithTheSpeech)
{
  presentation.shownFrom = 6; // "beta gamma delta"
  const auto controller = makeSpeechController(text, "en", viewer);
  ASSERT_TRUE(controller);
  controller->playFromPageStart();
  auto& clock = VirtualScheduler::current();
  clock.advance(0.01);
  EXPECT_EQ(marks, (std::vector<std::string>{"none", "6-10"}));
  EXPECT_TRUE(presentation.navigations.empty());
  // "gamma" at 11 is past the page (6 to 16 shows it); "delta" at 17 is not.
  clock.advance(2 * 60.0 / 175);
  EXPECT_EQ(marks.back(), "17-22");
  EXPECT_EQ(presentation.navigations, (std::vector<std::int64_t>{17}));
  EXPECT_TRUE(controller->isTurningPage());
  viewer->presentationDidArrive();
  EXPECT_FALSE(controller->isTurningPage());
  clock.runUntilIdle();
  EXPECT_EQ(marks.back(), "none");
  // The viewer going away leaves the controller with nothing to follow, and silent.
  viewer.reset();
  controller->playFromScrollLocation();
  EXPECT_FALSE(controller->isSpeaking());
}

TEST_F(PresentationSpeechViewerTest, NoControllerWithoutAVoiceOrText)
{
  EXPECT_FALSE(makeSpeechController(nullptr, "en", viewer));
  FakeSpeechEngine::shared().setVoices({});
  EXPECT_FALSE(makeSpeechController(text, "en", viewer));
}

TEST_F(PresentationSpeechViewerTest, LocationsOfAnotherBookAreNotShown)
{
  viewer->showLocation(JQBookLocation("other", 0, "c0", 3));
  EXPECT_TRUE(presentation.navigations.empty());
  EXPECT_FALSE(viewer->isTurning());
  viewer->showLocation(JQBookLocation("book-1", 0, "c0", 3));
  EXPECT_EQ(presentation.navigations, (std::vector<std::int64_t>{3}));
  EXPECT_TRUE(viewer->isTurning());
}
