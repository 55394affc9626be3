#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"
#include "platform/speech/FakeSpeechEngine.h"
#include "support/lexivane/ViewerDriver.h"

#include "ViewerEpub.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewerSpeech, TheViewersSpeechControllerReadsFromThePageAndTurnsToFollowIt)
{
  ViewerBookFixture books;
  const auto file = books.fixture.root() / "spoken.epub";
  ViewerEpub::withChapters(2, 6).write(file);
  const auto book = books.sideLoad(file, "spoken.epub");
  ViewerDriver driver(book, 600, 420);
  driver.show();
  driver.setContinuous(false);
  auto& engine = FakeSpeechEngine::shared();
  engine.setVoices(FakeSpeechEngine::standardVoices());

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
