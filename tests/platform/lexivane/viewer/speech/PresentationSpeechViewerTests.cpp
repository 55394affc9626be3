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

  // Scrolled instead: each character a line ten pixels high, `scrolledFrom` the one at
  // the view's top; a reveal puts the location's line at the band's top.
  std::optional<std::int64_t> scrolledFrom;
  struct Reveal {
    std::int64_t offset;
    double top;
    double bottom;
    bool operator==(const Reveal&) const = default;
  };
  std::vector<Reveal> reveals;
  bool revealMoves = true;

  std::vector<NSRect> wholeRectsForRange(const JQBookTextRange& range) const override
  {
    if (!scrolledFrom)
      return rectsForRange(range);
    return {NSRect{0, static_cast<CGFloat>(range.startLocation().offset() - *scrolledFrom) * 10, 50, 10}};
  }
  bool reveal(const JQBookLocation& location, double top, double bottom) override
  {
    reveals.push_back({location.offset(), top, bottom});
    if (!revealMoves)
      return false;
    scrolledFrom = location.offset() - static_cast<std::int64_t>(top / 10);
    return true;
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

TEST_F(PresentationSpeechViewerTest, TheSpokenWordIsKeptInTheBandThatNoFloatingWindowHides)
{
  // A player over the view's top 30 pixels, the view 175 high: "Alpha" on the top line
  // is under it, "beta" (6) shows below it, "delta" (17) is past the view's foot.
  using Band = PresentationSpeechViewer::Band;
  Band band{30, 175};
  presentation.scrolledFrom = 0;
  const auto banded = std::make_shared<PresentationSpeechViewer>(
      presentation, [](const std::optional<JQBookTextRange>&) {}, [&band] { return band; });
  const auto word = [](std::int64_t from, std::int64_t to) {
    return JQBookTextRange(JQBookLocation("book-1", 0, "c0", from), JQBookLocation("book-1", 0, "c0", to), 0);
  };
  EXPECT_FALSE(banded->isRangeVisible(word(0, 5)));
  EXPECT_TRUE(banded->isRangeVisible(word(6, 10)));
  EXPECT_FALSE(banded->isRangeVisible(word(17, 22))) << "cut by the view's foot";

  const auto controller = makeSpeechController(text, "en", banded);
  ASSERT_TRUE(controller);
  controller->playFromPageStart();
  auto& clock = VirtualScheduler::current();
  clock.advance(0.01);
  using Reveal = FakePresentation::Reveal;
  EXPECT_EQ(presentation.reveals, (std::vector<Reveal>{{0, 30, 175}})) << "brought out from under the player";
  EXPECT_TRUE(presentation.navigations.empty());
  EXPECT_TRUE(banded->isTurning());
  banded->presentationDidArrive();
  clock.advance(60.0 / 175);
  EXPECT_EQ(presentation.reveals.size(), 1u) << "beta shows below the player: the page stays";

  // A page that cannot move the word out (it shows it already) ends the turn at once.
  band.top = 150;
  presentation.revealMoves = false;
  clock.advance(60.0 / 175);
  ASSERT_EQ(presentation.reveals.size(), 2u);
  EXPECT_EQ(presentation.reveals.back().offset, 11);
  EXPECT_FALSE(banded->isTurning());
  controller->stopSpeaking();
}
