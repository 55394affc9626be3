#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"
#include "platform/lexivane/viewer/speech/SpeechBlocks.h"
#include "platform/lexivane/viewer/speech/SpeechViewer.h"
#include "platform/speech/FakeSpeechEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

ChapterText chapter(const std::string& body, std::int32_t spineIndex)
{
  return ChapterBuilder::build(R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" )"
                               R"(xmlns:epub="http://www.idpf.org/2007/ops"><body>)" +
                                   body + "</body></html>",
                               spineIndex, "c" + std::to_string(spineIndex), "OEBPS/c" + std::to_string(spineIndex) + ".xhtml");
}

std::shared_ptr<const BookText> book(const std::vector<std::string>& bodies)
{
  auto text = std::make_shared<BookText>();
  text->bookId = "book-1";
  for (std::size_t i = 0; i < bodies.size(); ++i)
    text->chapters.push_back(std::make_shared<const ChapterText>(chapter(bodies[i], static_cast<std::int32_t>(i))));
  return text;
}

// Chapter 0: "One\nHello brave world." Chapter 1: "Très bien here."
std::shared_ptr<const BookText> twoChapters()
{
  return book({"<h1>One</h1><p>Hello brave world.</p>", "<p>Tr&#232;s bien here.</p>"});
}

// "s:a-b text": a range and the book text it covers.
std::string described(const BookText& text, const JQBookTextRange& range)
{
  const auto& start = range.startLocation();
  const auto& end = range.endLocation();
  EXPECT_EQ(start.spineIndex(), end.spineIndex());
  return std::to_string(start.spineIndex()) + ":" + std::to_string(start.offset()) + "-" +
         std::to_string(end.offset()) + " " + text.chapter(start.spineIndex())->textBetween(start.offset(), end.offset());
}

// A viewer showing a window of one spine item; it follows showLocation with a page of
// `pageLength` units.
class FakeViewer : public SpeechViewer {
public:
  explicit FakeViewer(std::shared_ptr<const BookText> text) : text_(std::move(text)) {}

  std::optional<JQBookLocation> pageStart;
  std::optional<JQBookLocation> firstVisible;
  std::int32_t visibleSpine = 0;
  std::int64_t visibleFrom = 0;
  std::int64_t visibleTo = std::numeric_limits<std::int64_t>::max();
  std::int64_t pageLength = 10;
  bool turning = false;
  std::vector<std::string> shown;
  std::vector<std::string> marks; // "clear" for a cleared mark

  std::optional<JQBookLocation> locationAtPageStart() const override { return pageStart; }
  std::optional<JQBookLocation> firstVisibleLocation() const override { return firstVisible; }
  bool isRangeVisible(const JQBookTextRange& range) const override
  {
    return range.startLocation().spineIndex() == visibleSpine && range.startLocation().offset() >= visibleFrom &&
           range.endLocation().offset() <= visibleTo;
  }
  void showLocation(const JQBookLocation& location) override
  {
    shown.push_back(std::to_string(location.spineIndex()) + ":" + std::to_string(location.offset()));
    visibleSpine = location.spineIndex();
    visibleFrom = location.offset();
    visibleTo = location.offset() + pageLength;
    turning = true;
  }
  bool isTurning() const override { return turning; }
  void markSpokenRange(const JQBookTextRange& range) override { marks.push_back(described(*text_, range)); }
  void clearSpokenRange() override { marks.push_back("clear"); }

private:
  std::shared_ptr<const BookText> text_;
};

class SpeechRecorder : public JQBookSpeechControllerDelegate {
public:
  explicit SpeechRecorder(std::shared_ptr<const BookText> text) : text_(std::move(text)) {}
  std::vector<std::string> events;

  void beginSpeakingTextBlock(const JQBookTextRange& block) override { events.push_back("begin " + described(*text_, block)); }
  void willSpeakTextRangeOfBlock(const JQBookTextRange& range, const JQBookTextRange& block) override
  {
    events.push_back("word " + described(*text_, range) + " of " + std::to_string(block.startLocation().offset()));
  }
  void endSpeakingTextBlock(const JQBookTextRange& block) override { events.push_back("end " + described(*text_, block)); }
  void speakingStarted() override { events.push_back("started"); }
  void speakingStopped(bool finished) override { events.push_back(finished ? "stopped finished" : "stopped"); }
  void speakingPaused() override { events.push_back("paused"); }
  void automaticallyScrollChanged(bool on) override { events.push_back(on ? "scroll on" : "scroll off"); }

  std::vector<std::string> take() { return std::exchange(events, {}); }

private:
  std::shared_ptr<const BookText> text_;
};

struct SpeechControllerTest : testing::Test {
  std::shared_ptr<const BookText> text = twoChapters();
  std::shared_ptr<FakeViewer> viewer = std::make_shared<FakeViewer>(text);
  std::shared_ptr<SpeechRecorder> recorder = std::make_shared<SpeechRecorder>(text);
  std::unique_ptr<JQBookSpeechController> controller;

  void make(const std::string& language = "en-US")
  {
    controller = std::make_unique<JQBookSpeechController>(text, language, viewer);
    controller->setDelegate(std::make_shared<JQBookSpeechControllerCallback>(recorder));
  }
  SpeechControllerTest() { make(); }

  JQBookLocation at(std::int32_t spine, std::int64_t offset) const { return *text->location(spine, offset); }
  VirtualScheduler& clock() { return VirtualScheduler::current(); }
  static double wordTime() { return 60.0 / 175; }
  static FakeSpeechEngine& engine() { return FakeSpeechEngine::shared(); }
  std::vector<std::string> spokenTexts() const
  {
    std::vector<std::string> out;
    for (const auto& spoken : engine().spoken())
      out.push_back(spoken.text);
    return out;
  }
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(SpeechControllerTest, ReadsBlockByBlockAcrossChaptersReportingEveryWordInOrder)
{
  controller->playFromLocation(at(0, 0));
  EXPECT_TRUE(controller->isSpeaking());
  EXPECT_FALSE(controller->isPaused());
  EXPECT_TRUE(recorder->events.empty()) << "reports come on a later turn";
  clock().runUntilIdle();
  EXPECT_EQ(recorder->events, (Events{"started",
                                      "begin 0:0-3 One",
                                      "word 0:0-3 One of 0",
                                      "end 0:0-3 One",
                                      "begin 0:4-22 Hello brave world.",
                                      "word 0:4-9 Hello of 4",
                                      "word 0:10-15 brave of 4",
                                      "word 0:16-22 world. of 4",
                                      "end 0:4-22 Hello brave world.",
                                      "begin 1:0-15 Très bien here.",
                                      "word 1:0-4 Très of 0",
                                      "word 1:5-9 bien of 0",
                                      "word 1:10-15 here. of 0",
                                      "end 1:0-15 Très bien here.",
                                      "stopped finished"}));
  EXPECT_FALSE(controller->isSpeaking());
  EXPECT_EQ(spokenTexts(), (Events{"One", "Hello brave world.", "Très bien here."}));
  for (const auto& spoken : engine().spoken()) {
    EXPECT_EQ(spoken.voiceIdentifier, "espeak-ng:en-US");
    EXPECT_EQ(spoken.wordsPerMinute, 175);
  }
  // The viewer's mark followed the words and went when the run ended.
  ASSERT_FALSE(viewer->marks.empty());
  EXPECT_EQ(viewer->marks[1], "0:0-3 One");
  EXPECT_EQ(viewer->marks.back(), "clear");
}

TEST_F(SpeechControllerTest, PauseResumeAndStop)
{
  controller->playFromLocation(at(0, 4));
  clock().advance(0.01);
  clock().advance(wordTime()); // "Hello", then "brave" reached
  EXPECT_EQ(recorder->take(), (Events{"started", "begin 0:4-22 Hello brave world.", "word 0:4-9 Hello of 4",
                                      "word 0:10-15 brave of 4"}));
  controller->pauseSpeaking();
  EXPECT_TRUE(controller->isSpeaking());
  EXPECT_TRUE(controller->isPaused());
  EXPECT_FALSE(engine().isSounding());
  controller->pauseSpeaking(); // already paused: nothing more
  clock().advance(10);
  EXPECT_EQ(recorder->take(), (Events{"paused"}));

  // Resuming says the interrupted word again and goes on.
  controller->resumeSpeaking();
  clock().advance(0.01);
  EXPECT_EQ(recorder->take(), (Events{"started", "word 0:10-15 brave of 4"}));
  EXPECT_EQ(engine().spoken().back().text, "brave world.");

  controller->stopSpeaking();
  EXPECT_FALSE(controller->isSpeaking());
  EXPECT_FALSE(controller->isPaused());
  EXPECT_FALSE(engine().isSounding());
  clock().runUntilIdle();
  EXPECT_EQ(recorder->take(), (Events{"end 0:4-22 Hello brave world.", "stopped"}));
  EXPECT_EQ(viewer->marks.back(), "clear");
  // Nothing to stop, pause or resume any more.
  controller->stopSpeaking();
  controller->pauseSpeaking();
  controller->resumeSpeaking();
  clock().runUntilIdle();
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(SpeechControllerTest, InitiallyPausedPlaybackOnlyPositionsUntilResumed)
{
  controller->playbackIsInitiallyPaused(true);
  viewer->firstVisible = at(1, 7); // inside "bien": reading starts at the word's start
  controller->playFromScrollLocation();
  clock().runUntilIdle();
  EXPECT_TRUE(controller->isSpeaking());
  EXPECT_TRUE(controller->isPaused());
  EXPECT_TRUE(engine().spoken().empty());
  EXPECT_EQ(recorder->take(), (Events{"paused"}));

  // Moving the paused position again says nothing either.
  viewer->pageStart = at(0, 4);
  controller->playFromPageStart();
  clock().runUntilIdle();
  EXPECT_TRUE(engine().spoken().empty());
  EXPECT_EQ(recorder->take(), (Events{"paused"}));

  controller->resumeSpeaking();
  clock().advance(0.01);
  EXPECT_EQ(recorder->take(), (Events{"started", "begin 0:4-22 Hello brave world.", "word 0:4-9 Hello of 4"}));

  // With the flag off, playing starts at once, replacing the run.
  controller->playbackIsInitiallyPaused(false);
  controller->playFromLocation(at(1, 7));
  clock().advance(0.01);
  EXPECT_EQ(recorder->take(), (Events{"end 0:4-22 Hello brave world.", "started", "begin 1:5-15 bien here.",
                                      "word 1:5-9 bien of 5"}));
  EXPECT_EQ(engine().spoken().back().text, "bien here.");
}

TEST_F(SpeechControllerTest, PlayIgnoresLocationsOfOtherBooksAndOutsideTheBook)
{
  controller->playFromLocation(JQBookLocation());
  controller->playFromLocation(JQBookLocation("other-book", 0, "c0", 0));
  controller->playFromLocation(JQBookLocation("book-1", 7, "c7", 0));
  controller->playFromPageStart(); // the viewer has no page yet
  clock().runUntilIdle();
  EXPECT_FALSE(controller->isSpeaking());
  EXPECT_TRUE(recorder->events.empty());
  EXPECT_TRUE(engine().spoken().empty());
}

TEST_F(SpeechControllerTest, SkipsOneBlockAcrossChaptersAndAtTheEnds)
{
  controller->playFromLocation(at(0, 0));
  clock().advance(0.01);
  recorder->take();
  // At the book's first block, back says that block again.
  controller->skipBack();
  clock().advance(0.01);
  EXPECT_EQ(recorder->take(), (Events{"end 0:0-3 One", "begin 0:0-3 One", "word 0:0-3 One of 0"}));
  controller->skipForward();
  controller->skipForward();
  clock().advance(0.01);
  EXPECT_EQ(recorder->take(), (Events{"end 0:0-3 One", "begin 0:4-22 Hello brave world.", "end 0:4-22 Hello brave world.",
                                      "begin 1:0-15 Très bien here.", "word 1:0-4 Très of 0"}));
  // Back crosses into the previous chapter.
  controller->skipBack();
  clock().advance(0.01);
  EXPECT_EQ(recorder->take(), (Events{"end 1:0-15 Très bien here.", "begin 0:4-22 Hello brave world.",
                                      "word 0:4-9 Hello of 4"}));
  // While paused, skipping moves the position without a sound.
  controller->pauseSpeaking();
  controller->skipForward();
  clock().runUntilIdle();
  EXPECT_FALSE(engine().isSounding());
  EXPECT_TRUE(controller->isPaused());
  EXPECT_EQ(recorder->take(), (Events{"paused", "end 0:4-22 Hello brave world."}));
  controller->resumeSpeaking();
  clock().advance(0.01);
  EXPECT_EQ(recorder->take(), (Events{"started", "begin 1:0-15 Très bien here.", "word 1:0-4 Très of 0"}));
  // Past the last block the run ends as if the text had run out.
  controller->skipForward();
  clock().runUntilIdle();
  EXPECT_EQ(recorder->take(), (Events{"end 1:0-15 Très bien here.", "stopped finished"}));
  EXPECT_FALSE(controller->isSpeaking());
  controller->skipForward(); // no run: nothing
  controller->skipBack();
  clock().runUntilIdle();
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(SpeechControllerTest, TheViewerFollowsOnlyWhileAutomaticScrollingIsOn)
{
  EXPECT_TRUE(controller->getAutomaticallyScroll());
  viewer->visibleTo = 10; // "One\nHello " is on the page, "brave" is not
  controller->playFromLocation(at(0, 4));
  clock().advance(0.01);
  EXPECT_TRUE(viewer->shown.empty());
  EXPECT_FALSE(controller->isTurningPage());
  clock().advance(wordTime());
  EXPECT_EQ(viewer->shown, (Events{"0:10"}));
  EXPECT_TRUE(controller->isTurningPage());
  viewer->turning = false;
  EXPECT_FALSE(controller->isTurningPage());

  controller->setAutomaticallyScroll(false);
  controller->setAutomaticallyScroll(false); // no change: no report
  viewer->visibleTo = 0;
  clock().runUntilIdle();
  EXPECT_EQ(viewer->shown, (Events{"0:10"}));
  const auto events = recorder->take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "scroll off"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "scroll on"), 0);

  // The spoken words are still marked, and scrollToHighlight shows them on request.
  controller->playFromLocation(at(1, 0));
  clock().advance(0.01 + wordTime());
  EXPECT_EQ(viewer->marks.back(), "1:5-9 bien");
  controller->scrollToHighlight();
  EXPECT_EQ(viewer->shown.back(), "1:5");
  // Turning it on brings the spoken word into view at once when it is not.
  viewer->visibleSpine = 0;
  controller->setAutomaticallyScroll(true);
  EXPECT_EQ(viewer->shown.back(), "1:5");
  EXPECT_EQ(viewer->shown.size(), 3u);
  clock().advance(0.001);
  EXPECT_EQ(recorder->take().back(), "scroll on");
}

TEST_F(SpeechControllerTest, VoiceIsKeptAsChosenAndFallsBackToTheContentLanguage)
{
  EXPECT_EQ(controller->getVoice(), "espeak-ng:en-US");
  controller->setVoice("com.apple.voice.compact.en-US.Samantha");
  EXPECT_EQ(controller->getVoice(), "com.apple.voice.compact.en-US.Samantha");
  controller->playFromLocation(at(0, 0));
  clock().advance(0.01);
  EXPECT_EQ(engine().spoken().back().voiceIdentifier, "espeak-ng:en-US");
  // A change while speaking applies from the word being spoken.
  controller->setVoice("espeak-ng:en-GB");
  EXPECT_EQ(engine().spoken().back().voiceIdentifier, "espeak-ng:en-GB");
  EXPECT_EQ(engine().spoken().back().text, "One");
  controller->setVoice("");
  EXPECT_EQ(controller->getVoice(), "espeak-ng:en-US");

  struct Case {
    const char* dcLanguage;
    const char* contentLanguage;
    const char* voice;
  };
  const Case cases[] = {{"", "en-US", "espeak-ng:en-US"},        {"  ", "en-US", "espeak-ng:en-US"},
                        {"en-gb", "en-GB", "espeak-ng:en-GB"},   {"fr-CA", "fr-CA", "espeak-ng:fr-CA"},
                        {"fr", "fr", "espeak-ng:fr-FR"},         {"de-DE", "de-DE", "espeak-ng:en-US"},
                        {"English", "en-US", "espeak-ng:en-US"}, {"und", "en-US", "espeak-ng:en-US"},
                        {"x-pig", "en-US", "espeak-ng:en-US"},   {"fr_CA", "fr-CA", "espeak-ng:fr-CA"}};
  for (const auto& c : cases) {
    JQBookSpeechController other(text, c.dcLanguage, viewer);
    EXPECT_EQ(other.getContentLanguage(), c.contentLanguage) << c.dcLanguage;
    EXPECT_EQ(other.getVoice(), c.voice) << c.dcLanguage;
    other.setVoice("espeak-ng:gone");
    other.playFromLocation(at(1, 0));
    EXPECT_EQ(engine().spoken().back().voiceIdentifier, c.voice) << c.dcLanguage;
  }
}

// A delegate may drive the controller from inside a report.
TEST_F(SpeechControllerTest, ADelegateMayStopOrSkipFromInsideAReport)
{
  struct Driving : SpeechRecorder {
    using SpeechRecorder::SpeechRecorder;
    JQBookSpeechController* controller = nullptr;
    void beginSpeakingTextBlock(const JQBookTextRange& block) override
    {
      SpeechRecorder::beginSpeakingTextBlock(block);
      if (block.startLocation().spineIndex() == 0 && block.startLocation().offset() == 0)
        controller->skipForward(); // past "One" at once
      else if (block.startLocation().spineIndex() == 1)
        controller->stopSpeaking();
    }
  };
  auto driving = std::make_shared<Driving>(text);
  driving->controller = controller.get();
  controller->setDelegate(std::make_shared<JQBookSpeechControllerCallback>(driving));
  controller->playFromLocation(at(0, 0));
  clock().runUntilIdle();
  EXPECT_EQ(driving->events, (Events{"started", "begin 0:0-3 One", "end 0:0-3 One", "begin 0:4-22 Hello brave world.",
                                     "word 0:4-9 Hello of 4", "word 0:10-15 brave of 4", "word 0:16-22 world. of 4",
                                     "end 0:4-22 Hello brave world.", "begin 1:0-15 Très bien here.",
                                     "end 1:0-15 Très bien here.", "stopped"}));
  EXPECT_FALSE(controller->isSpeaking());
  EXPECT_FALSE(engine().isSounding());
}

TEST_F(SpeechControllerTest, WithoutAnyVoiceNothingIsSaidAndTheRunStopsAtOnce)
{
  engine().setVoices({});
  EXPECT_EQ(controller->getVoice(), "");
  controller->playFromLocation(at(0, 0));
  EXPECT_FALSE(controller->isSpeaking());
  clock().runUntilIdle();
  EXPECT_EQ(recorder->take(), (Events{"stopped"}));
  EXPECT_TRUE(engine().spoken().empty());
}

TEST_F(SpeechControllerTest, RateIsTheStandInsRateAndAChangeAppliesWhileSpeaking)
{
  EXPECT_DOUBLE_EQ(controller->getSpeechRate(), 0.5);
  EXPECT_DOUBLE_EQ(controller->getMinimumSpeechRate(), 0.5);
  EXPECT_DOUBLE_EQ(controller->getMaximumSpeechRate(), 4.0);
  controller->setSpeechRate(0.8999999999999999);
  EXPECT_DOUBLE_EQ(controller->getSpeechRate(), 0.8999999999999999);
  controller->playFromLocation(at(0, 4));
  clock().advance(0.01);
  EXPECT_EQ(engine().spoken().back().wordsPerMinute, 395);
  clock().advance(60.0 / 395); // "brave"
  controller->setSpeechRate(0.4333333333333333);
  EXPECT_EQ(engine().spoken().back().wordsPerMinute, 138);
  EXPECT_EQ(engine().spoken().back().text, "brave world.");
  controller->setSpeechRate(7);
  EXPECT_DOUBLE_EQ(controller->getSpeechRate(), 1.0);
  controller->setSpeechRate(std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(controller->getSpeechRate(), 1.0);
  // Paused, a change waits for the resume.
  controller->pauseSpeaking();
  const auto count = engine().spoken().size();
  controller->setSpeechRate(0.5);
  EXPECT_EQ(engine().spoken().size(), count);
  controller->resumeSpeaking();
  EXPECT_EQ(engine().spoken().back().wordsPerMinute, 175);
}

TEST_F(SpeechControllerTest, ReportsStopWithTheDelegateAndItsCallbackHoldsItWeakly)
{
  controller->playFromLocation(at(0, 0));
  controller->clearDelegate();
  clock().runUntilIdle();
  EXPECT_TRUE(recorder->events.empty()) << "reports under way are dropped too";

  auto gone = std::make_shared<SpeechRecorder>(text);
  auto callback = std::make_shared<JQBookSpeechControllerCallback>(gone);
  controller->setDelegate(callback);
  gone.reset();
  EXPECT_EQ(callback->delegate(), nullptr);
  controller->playFromLocation(at(0, 0));
  clock().runUntilIdle(); // nobody to tell: no crash
  EXPECT_FALSE(controller->isSpeaking());

  // A controller released mid-run falls silent and clears its mark.
  controller->playFromLocation(at(0, 0));
  clock().advance(0.01);
  controller.reset();
  EXPECT_FALSE(engine().isSounding());
  EXPECT_EQ(viewer->marks.back(), "clear");
  clock().runUntilIdle();
}

TEST_F(SpeechControllerTest, FiltersApplyFromTheNextBlockAndSkipBlocksLeftEmpty)
{
  text = book({"<p>First.</p><table><tr><td>cell one</td></tr></table><p>See <a href='#x'>there</a> now.</p>"});
  viewer = std::make_shared<FakeViewer>(text);
  recorder = std::make_shared<SpeechRecorder>(text);
  make();
  controller->playFromLocation(at(0, 0));
  clock().advance(0.01);
  controller->setFilterOptions(JQBookSpeechFilterOptions(false, false, true, false, true, false));
  clock().runUntilIdle();
  EXPECT_EQ(spokenTexts(), (Events{"First.", "See  now."}));
}

// What each filter leaves out, block by block.
TEST(SpeechBlocks, EachFilterDropsItsKindOfContent)
{
  const auto text = book({"<p>See<img src='a.png' alt='a cat'/>it<a epub:type='noteref' href='#n'>1</a> and "
                          "<a href='http://example.org/'>the site</a>, <math alttext='x squared'><mi>x</mi></math>.</p>"
                          "<table><tr><td>cell</td><td>two</td></tr></table>"
                          "<figure><img src='b.png' alt='chart'/><figcaption>Caption</figcaption></figure>"
                          "<p>End<sup><a href='#n2'>2</a></sup> <math><mi>y</mi><mo>+</mo><mn>1</mn></math>.</p>"});
  auto all = [&](const JQBookSpeechFilterOptions& filter) {
    std::string out;
    for (auto block = SpeechBlocks::at(*text, 0, 0, filter); block; block = SpeechBlocks::after(*text, *block, filter))
      out += (out.empty() ? "" : "|") + block->text;
    return out;
  };
  struct Case {
    JQBookSpeechFilterOptions filter;
    const char* spoken;
  };
  const Case cases[] = {
      {{}, "See a cat it1 and the site, x squared.|cell two| chart |Caption|End2 y+1."},
      {{true, false, false, false, false, false}, "Seeit1 and the site, x squared.|cell two|Caption|End2 y+1."},
      {{false, true, false, false, false, false}, "See a cat it1 and the site, x squared.|cell two|End2 y+1."},
      {{false, false, true, false, false, false}, "See a cat it1 and the site, x squared.| chart |Caption|End2 y+1."},
      {{false, false, false, true, false, false}, "See a cat it and the site, x squared.|cell two| chart |Caption|End y+1."},
      {{false, false, false, false, true, false}, "See a cat it and , x squared.|cell two| chart |Caption|End y+1."},
      {{false, false, false, false, false, true}, "See a cat it1 and the site, .|cell two| chart |Caption|End2 ."},
      {{true, true, true, true, true, true}, "Seeit and , .|End ."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(all(c.filter), c.spoken);
}

TEST(SpeechBlocks, ALoneSurrogateIsSpokenAsAReplacementCharacter)
{
  // A surrogate without its partner becomes a replacement character, never bytes that
  // are not UTF-8, and never joins the character after it.
  auto broken = std::make_shared<BookText>();
  broken->bookId = "book-1";
  auto lone = chapter("<p>ab cd ef</p>", 0);
  lone.text[lone.text.find(u"b")] = 0xD800;
  lone.text[lone.text.find(u"d")] = 0xDC00;
  broken->chapters.push_back(std::make_shared<const ChapterText>(lone));
  EXPECT_EQ(SpeechBlocks::at(*broken, 0, 0, {})->text, "a\xEF\xBF\xBD c\xEF\xBF\xBD ef");
}

TEST(SpeechBlocks, WordsMapBackToTheCharactersTheyCameFrom)
{
  const auto text = book({"<p>A<img src='a.png' alt='big cat'/> caf&#233; &#x1D11E; end</p>"});
  const auto block = *SpeechBlocks::at(*text, 0, 0, {});
  EXPECT_EQ(block.text, "A big cat  caf\xC3\xA9 \xF0\x9D\x84\x9E end");
  const auto& chapter = *text->chapter(0);
  auto chapterText = [&](std::size_t location, std::size_t length) {
    const auto [start, end] = block.chapterRange(location, length);
    return chapter.textBetween(start, end);
  };
  EXPECT_EQ(chapterText(2, 3), "\xEF\xBF\xBC"); // "big": the picture
  EXPECT_EQ(chapterText(11, 5), "caf\xC3\xA9");
  EXPECT_EQ(chapterText(17, 4), "\xF0\x9D\x84\x9E");
  EXPECT_EQ(chapterText(22, 3), "end");
  // A location inside a word starts at the word; one between blocks at the next block.
  const auto two = book({"<p>one two</p><p>three</p>"});
  EXPECT_EQ(SpeechBlocks::at(*two, 0, 5, {})->text, "two");
  EXPECT_EQ(SpeechBlocks::at(*two, 0, 7, {})->text, "two"); // the separator belongs to the block before
  EXPECT_EQ(SpeechBlocks::at(*two, 0, 8, {})->text, "three");
  EXPECT_EQ(SpeechBlocks::at(*two, 0, 13, {})->text, "three");
  EXPECT_FALSE(SpeechBlocks::at(*two, 3, 0, {}));
  // Chapters without text are passed over; none when nothing follows.
  const auto gaps = book({"<p>one</p>", "<div></div>", "<p>three</p>", ""});
  EXPECT_EQ(SpeechBlocks::at(*gaps, 1, 0, {})->spineIndex, 2);
  EXPECT_EQ(SpeechBlocks::before(*gaps, *SpeechBlocks::at(*gaps, 2, 0, {}), {})->text, "one");
  EXPECT_FALSE(SpeechBlocks::at(*gaps, 3, 0, {}));
}

TEST_F(SpeechControllerTest, WithoutASoundOutputTheRunStopsUnfinishedAndSaysSoUntilOneIsHeard)
{
  engine().setCanPlay(false);
  controller->playFromLocation(at(0, 0));
  clock().runUntilIdle();
  EXPECT_EQ(recorder->take(), (Events{"started", "begin 0:0-3 One", "end 0:0-3 One", "stopped"}))
      << "no word is reported and the book is not read to its end";
  EXPECT_FALSE(controller->isSpeaking());
  EXPECT_TRUE(controller->isSoundUnavailable());
  EXPECT_EQ(viewer->marks.back(), "clear") << "nothing stays marked";
  EXPECT_EQ(spokenTexts(), (std::vector<std::string>{"One"})) << "the run stops at its first block";

  engine().setCanPlay(true);
  controller->playFromLocation(at(0, 0));
  EXPECT_FALSE(controller->isSoundUnavailable()) << "a new run tries again";
  clock().advance(wordTime() / 2);
  EXPECT_EQ(viewer->marks.back(), "0:0-3 One");
}
