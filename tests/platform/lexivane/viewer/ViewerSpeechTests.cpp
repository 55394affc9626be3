#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "platform/speech/FakeSpeechEngine.h"
#include "support/lexivane/ViewerDriver.h"

#include "ViewerEpub.h"

#include <gtest/gtest.h>

namespace {

// A side-loaded book of `chapters` chapters, for a paginated viewer of 600 by 420 with
// the standard voices installed.
std::shared_ptr<Book> spokenBook(ViewerBookFixture& books, const std::string& name, int chapters, int paragraphs)
{
  const auto file = books.fixture.root() / name;
  ViewerEpub::withChapters(chapters, paragraphs).write(file);
  FakeSpeechEngine::shared().setVoices(FakeSpeechEngine::standardVoices());
  return books.sideLoad(file, name);
}

TEST(ViewerSpeech, TheViewersSpeechControllerReadsFromThePageAndTurnsToFollowIt)
{
  ViewerBookFixture books;
  ViewerDriver driver(spokenBook(books, "spoken.epub", 2, 6), 600, 420);
  driver.show();
  driver.setContinuous(false);
  auto& engine = FakeSpeechEngine::shared();

  const auto controller = driver.viewer().createSpeechController();
  ASSERT_TRUE(controller);
  controller->setAutomaticallyScroll(true);
  controller->playFromPageStart();
  driver.settle();
  ASSERT_FALSE(engine.spoken().empty());
  EXPECT_EQ(engine.spoken().front().text, "Chapter 1");
  EXPECT_GT(driver.spine(), 0) << "the viewer turned with the speech to the last chapter";
  EXPECT_FALSE(controller->isTurningPage()) << "every turn made for the speech arrived";
  EXPECT_FALSE(driver.viewer().canGoBack()) << "following the speech leaves the back list alone";
}

// Pixels of the spoken-word mark's colour inside `area` (all of the frame without one).
int markPixels(const FrameCapture& frame, std::optional<NSRect> area = std::nullopt)
{
  int count = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      if (area && !area->contains(NSPoint{x + 0.5, y + 0.5}))
        continue;
      const auto color = frame.pixel(x, y);
      const auto close = [](double value, int wanted) { return std::abs(value * 255 - wanted) < 6; };
      if (close(color.red, 0xD9) && close(color.green, 0xEE) && close(color.blue, 0x9A))
        ++count;
    }
  return count;
}

TEST(ViewerSpeech, TheWordBeingSpokenIsMarkedOnThePageAndTheMarkMovesOnWithTheSpeech)
{
  ViewerBookFixture books;
  const auto book = spokenBook(books, "marked.epub", 1, 3);
  ViewerDriver driver(book, 600, 420);
  driver.show();
  driver.setContinuous(false);
  const auto controller = driver.viewer().createSpeechController();
  ASSERT_TRUE(controller);
  EXPECT_EQ(markPixels(ViewerTestHooks::capture(driver.viewer())), 0) << "nothing marked before speech";

  const auto start = *driver.location();
  const auto word = [&](std::int64_t from, std::int64_t to) {
    return driver.viewer().rectsForRange(JQBookTextRange(JQBookLocation(book->id(), start.spineIndex(), start.idref(), from),
                                                         JQBookLocation(book->id(), start.spineIndex(), start.idref(), to), 0));
  };
  controller->playFromPageStart();
  auto& clock = VirtualScheduler::current();
  clock.advance(0.1); // "Chapter" is being spoken
  const auto first = word(0, 7);
  ASSERT_FALSE(first.empty());
  auto frame = ViewerTestHooks::capture(driver.viewer());
  const int all = markPixels(frame);
  EXPECT_GT(markPixels(frame, first.front()), first.front().size.width * first.front().size.height / 3)
      << "the spoken word's ground takes the mark colour";
  const NSRect around{first.front().origin.x - 4, first.front().origin.y - 4, first.front().size.width + 8,
                      first.front().size.height + 8};
  EXPECT_EQ(markPixels(frame, around), all) << "and nothing else does";

  clock.advance(60.0 / 175); // then "1"
  frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_EQ(markPixels(frame, first.front()), 0) << "the mark left the word already spoken";
  const auto second = word(8, 9);
  ASSERT_FALSE(second.empty());
  EXPECT_GT(markPixels(frame, second.front()), 0) << "the mark moved to the next word";

  controller->stopSpeaking();
  driver.settle();
  EXPECT_EQ(markPixels(ViewerTestHooks::capture(driver.viewer())), 0) << "stopping clears the mark";
}

// A player floating over the foot of the scrolled page: the spoken word is never marked
// under it; the page scrolls the spoken line up above it instead.
TEST(ViewerSpeech, TheSpokenWordStaysAboveAWindowFloatingOverThePagesFoot)
{
  ViewerBookFixture books;
  const auto book = spokenBook(books, "covered.epub", 1, 6);
  auto viewer = awaitTask(ViewerBookViewController::init(book));
  viewer->setBookReaderDelegate(std::make_shared<RecordingReaderDelegate>());
  auto window = make<NSWindow>(NSRect(0, 0, 600, 420));
  window->setContentViewController(viewer);
  window->makeKeyAndOrderFront({});
  auto& clock = VirtualScheduler::current();
  clock.runUntilIdle();
  viewer->setContinuousScroll(true);
  clock.runUntilIdle();
  const auto view = viewer->view();
  const NSRect page = window->convertToScreen(view->convertTo(view->bounds(), nullptr));
  auto player = make<NSWindow>(NSRect(page.minX(), page.minY(), page.width(), 140));
  player->setLevel(NSWindowLevel::floating);
  player->orderFront({});
  // The player's part of the page, y down from the page's top.
  const NSRect covered = page.intersection(player->frame());
  ASSERT_GT(covered.height(), 100);
  const NSRect under{0, page.maxY() - covered.maxY(), page.width(), covered.height()};

  const auto controller = viewer->createSpeechController();
  ASSERT_TRUE(controller);
  controller->setAutomaticallyScroll(true);
  const auto before = viewer->currentLocation();
  controller->playFromPageStart();
  int marked = 0;
  for (int word = 0; word < 160; ++word) {
    clock.advance(60.0 / 175);
    const auto frame = ViewerTestHooks::capture(*viewer);
    ASSERT_EQ(markPixels(frame, under), 0) << "word " << word << " marked under the player";
    marked += markPixels(frame) > 0;
  }
  EXPECT_GT(marked, 120) << "the spoken words are marked where they show";
  EXPECT_NE(viewer->currentLocation()->offset(), before->offset()) << "the page scrolled up with the speech";
  controller->stopSpeaking();
  player->orderOut({});
  window->orderOut({});
  clock.runUntilIdle();
}

TEST(ViewerSpeech, WithoutAVoiceThereIsNoController)
{
  ViewerBookFixture books;
  const auto file = books.fixture.root() / "silent.epub";
  ViewerEpub::withChapters(1, 2).write(file);
  ViewerDriver driver(books.sideLoad(file, "silent.epub"));
  driver.show();
  FakeSpeechEngine::shared().setVoices({});
  EXPECT_EQ(driver.viewer().createSpeechController(), nullptr);
  FakeSpeechEngine::shared().setVoices(FakeSpeechEngine::standardVoices());
}

} // namespace
