// Studying a deck in runs of the whole application over the demo service: the field
// guide's deck "Tidepool terms" opened from its study icon, the choice of all or weak
// cards, card faces, flips and slides, marks, progress, the end-of-deck menu and the
// summary, and marks reaching the deck panel's card rows.
#include "FlashcardsFixture.h"

#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"
#include "core/mac/ui/buttons/ImageTextStateButton.h"
#include "core/mac/ui/images/PercentCircleView.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/shared/viewmodels/FlashcardCardReviewViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckReviewViewModel.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardProficiency.h"

#include <set>

namespace {

constexpr const char* reviewedFieldGuide = "9780000000019";

const std::vector<std::string> terms{"Spring tide", "Neap tide",  "Splash zone", "Tube feet", "Holdfast",
                                     "Sea stack",   "Wrack line", "Tombolo",     "Swash",     "Littoral"};

std::string backOf(const std::string& term) { return "The meaning of " + term + "."; }

// The account's deck "Tidepool terms" of the field guide with the first `count` terms in
// that order, and the marks of `levels` given to its first cards in turn (-1: none).
void seedReviewTerms(std::size_t count, std::vector<std::int32_t> levels)
{
  spawn(
      [](std::shared_ptr<Flashcards> service, std::size_t count, std::vector<std::int32_t> levels) -> Task<> {
        const auto deck = co_await service->addDeck("Tidepool terms", reviewedFieldGuide);
        std::vector<std::string> uuids(count);
        // Each card added goes first: the last term goes in first.
        for (std::size_t index = count; index-- > 0;) {
          const auto card = co_await service->addCard(deck.uuid, {0, terms[index]}, {0, backOf(terms[index])});
          uuids[index] = card.uuid;
        }
        for (std::size_t index = 0; index < levels.size(); ++index)
          if (levels[index] >= 0)
            service->addProficiency(uuids[index], levels[index],
                                    std::make_shared<JQTaskCallbackForFlashcardProficiency>(nullptr));
      },
      userService(DependencyValues::current()).flashcards(), count, std::move(levels));
  ApplicationRun::advance(3.0);
}

std::vector<std::shared_ptr<FlashcardReviewViewController>> reviews()
{
  std::vector<std::shared_ptr<FlashcardReviewViewController>> found;
  for (const auto& window : NSApp->windows())
    if (auto content = std::dynamic_pointer_cast<FlashcardReviewViewController>(window->contentViewController()))
      found.push_back(content);
  return found;
}

struct ReviewReader : FlashcardsReader {
  explicit ReviewReader(std::size_t count = 4, std::vector<std::int32_t> levels = {})
      : FlashcardsReader(reviewedFieldGuide, [count, levels] { seedReviewTerms(count, levels); })
  {
    AnnouncementLog::clear();
  }

  std::shared_ptr<Flashcards> service() const { return userService(DependencyValues::current()).flashcards(); }
  std::shared_ptr<FlashcardDeckViewModel> deck() const
  {
    for (const auto& each : panel->decks())
      if (each->deck.title == "Tidepool terms")
        return each;
    return nullptr;
  }
  void openDeck()
  {
    openTab();
    const auto list = panel->decks();
    for (std::size_t index = 0; index < list.size(); ++index)
      if (list[index]->deck.title == "Tidepool terms")
        row(long(index))->addCardsButton()->firePressed();
    ApplicationRun::advance(1.5);
  }
  // Opens the deck and presses its study icon; the window is on screen.
  FlashcardReviewViewController& study()
  {
    openDeck();
    tab().studyButton()->firePressed();
    ApplicationRun::advance(0);
    const auto found = reviews();
    EXPECT_EQ(found.size(), 1u);
    review = found.at(0);
    return *review;
  }
  NSWindow& reviewWindow() const { return *review->view()->window(); }
  std::string face() const { return review->textView->string(); }
  // A press as a person makes it: the button answers once the double-click interval is over.
  static void press(BasicButton& button)
  {
    button.pressed().send();
    ApplicationRun::advance(NSEvent::doubleClickInterval());
  }
  std::string focus() const
  {
    const auto responder = reviewWindow().firstResponder();
    const std::pair<std::shared_ptr<NSObject>, const char*> names[] = {
        {review->reviewAllButton, "all"},     {review->reviewWeakButton, "weak"}, {review->textScrollView, "text"},
        {review->imageButton, "figure"},      {review->doneButton, "done"},       {review->closeButton, "close"},
        {review->flipButton, "flip"},         {review->theView, "root"},          {review->nextButton, "next"},
        {review->previousButton, "previous"}, {review->knowButton, "know"},       {review->dontKnowButton, "dontKnow"},
        {review->bottomShuffleButton, "bottomShuffle"}, {review->bottomRepeatButton, "bottomRepeat"},
        {review->repeatButton, "repeat"},     {review->shuffleButton, "shuffle"}, {review->resetButton, "reset"}};
    for (const auto& [object, name] : names)
      if (responder && object == std::dynamic_pointer_cast<NSObject>(responder))
        return name;
    return "other";
  }
  bool cardShown() const { return !review->knowButton->isHidden() && !review->flashcardView->isHidden(); }

  std::shared_ptr<FlashcardReviewViewController> review;
};

bool announced(const std::string& message)
{
  const auto all = AnnouncementLog::announcements();
  return std::find(all.begin(), all.end(), message) != all.end();
}

} // namespace

TEST(FlashcardReviewRun, TheWindowOpensOnTheDeckAndStartsAtOnceWithoutMarks)
{
  ReviewReader reader;
  auto& review = reader.study();
  EXPECT_EQ(review.deckTitleLabel->stringValue(), "Tidepool terms");
  for (const auto& view : {std::static_pointer_cast<NSView>(review.flashcardView), review.reviewWeakOrAllView,
                           review.restartView, std::static_pointer_cast<NSView>(review.summaryView)})
    EXPECT_TRUE(view->isHidden()) << "every state waits for the cards";

  ApplicationRun::advance(2.0);
  ASSERT_TRUE(reader.cardShown()) << "no marks: all cards at once";
  EXPECT_TRUE(review.reviewWeakOrAllView->isHidden());
  EXPECT_EQ(review.reviewType, ReviewType::all);
  EXPECT_EQ(reader.face(), "Spring tide");
  EXPECT_EQ(review.textView->font()->pointSize(), 30);
  EXPECT_EQ(review.xOfXLabel->stringValue(), "1/4");
  EXPECT_EQ(review.xOfXLabel->toolTip(), "Card 1 of 4");
  EXPECT_FLOAT_EQ(review.percentCircle->percent(), 0.25f);
  EXPECT_TRUE(review.previousButton->isHidden());
  EXPECT_EQ(review.nextButton->toolTip(), "Show next card");
  EXPECT_EQ(review.knowButton->accessibilityLabel(), "I Know it, not selected");
  EXPECT_TRUE(announced("Front of card shown"));
  EXPECT_EQ(reader.focus(), "text");

  // Opening another deck's review of the book replaces this one.
  reader.tab().studyButton()->firePressed();
  ApplicationRun::advance(0);
  EXPECT_EQ(reviews().size(), 1u);
}

TEST(FlashcardReviewRun, MarksDecideBetweenTheChoiceAndAReviewOfAllCards)
{
  const struct {
    std::vector<std::int32_t> levels;
    bool choice;
    const char* all;
    const char* weak;
  } cases[] = {
      {{}, false, "", ""},
      {{100, 0, 100, 0, 0, -1, 100}, true, "Study all cards (10)", "Study weak cards (7)"},
      {{100, 100, 100, 100, 100, 100, 100, 100, 100, 100}, false, "", ""},
  };
  for (const auto& each : cases) {
    ReviewReader reader(10, each.levels);
    auto& review = reader.study();
    ApplicationRun::advance(0.6);
    EXPECT_EQ(!review.reviewWeakOrAllView->isHidden(), each.choice) << each.levels.size();
    EXPECT_EQ(reader.cardShown(), !each.choice);
    if (!each.choice)
      continue;
    EXPECT_EQ(review.reviewAllButton->title(), each.all);
    EXPECT_EQ(review.reviewAllButton->toolTip(), each.all);
    EXPECT_EQ(review.reviewWeakButton->title(), each.weak);
    EXPECT_FALSE(announced("Study all or weak menu shown"));
    ApplicationRun::advance(1.0);
    EXPECT_TRUE(announced("Study all or weak menu shown"));
    EXPECT_EQ(reader.focus(), "all");
  }
}

TEST(FlashcardReviewRun, WeakCardsAreThoseNotKnownInDeckOrder)
{
  ReviewReader reader(10, {100, 0, 100, 0, 0, -1, 100});
  auto& review = reader.study();
  ApplicationRun::advance(2.5);
  RecordingAnalyticsSDK::shared().reset();
  ReviewReader::press(*review.reviewWeakButton);
  ApplicationRun::advance(1.0);
  EXPECT_EQ(FlashcardsReader::events("flashcards_filter"),
            std::vector<std::string>{"flashcards_filter_weak zpid=" + std::string(reviewedFieldGuide)});
  EXPECT_EQ(review.reviewType, ReviewType::weak);
  EXPECT_EQ(reader.deck()->_filterByConfidence.value(), ViewByConfidenceOptions::iDontKnowIt);
  std::vector<std::string> weak;
  for (const auto& card : review.flashcardDeckReviewViewModel->_filteredReviewCards.value())
    weak.push_back(card->card.front.value);
  EXPECT_EQ(weak, (std::vector<std::string>{"Neap tide", "Tube feet", "Holdfast", "Sea stack", "Tombolo", "Swash",
                                            "Littoral"}));
  EXPECT_EQ(reader.face(), "Neap tide");
  EXPECT_EQ(review.xOfXLabel->stringValue(), "1/7");
}

TEST(FlashcardReviewRun, FlipsFromEveryFlipSourceAndOnlyOnTheCard)
{
  ReviewReader reader;
  auto& review = reader.study();
  ApplicationRun::advance(2.0);
  ASSERT_EQ(reader.face(), "Spring tide");
  RecordingAnalyticsSDK::shared().reset();
  const std::vector<std::pair<const char*, std::function<void()>>> sources{
      {"flip button", [&] { review.flipButton->pressed().send(); }},
      {"card", [&] { review.flashcardView->pressed().send(); }},
      {"text", [&] { review.textView->pressed().send(); }},
      {"root", [&] { review.theView->pressed().send(); }},
      {"return", [&] {
         reader.reviewWindow().makeFirstResponder(review.theView);
         TestEvents::pressKey(reader.reviewWindow(), NSKeyCode::returnKey);
       }},
      {"space", [&] {
         reader.reviewWindow().makeFirstResponder(review.theView);
         TestEvents::pressKey(reader.reviewWindow(), NSKeyCode::space);
       }},
  };
  bool back = false;
  for (const auto& [name, flip] : sources) {
    const auto before = reader.face();
    flip();
    ApplicationRun::advance(0.1);
    EXPECT_EQ(reader.face(), before) << name << ": the face changes edge-on, at a quarter second";
    ApplicationRun::advance(0.5);
    back = !back;
    EXPECT_EQ(reader.face(), back ? backOf("Spring tide") : "Spring tide") << name;
    EXPECT_EQ(review.textView->font()->pointSize(), back ? 22 : 30) << name;
    EXPECT_EQ(review.flipButton->toolTip(), back ? "Show front of card" : "Show back of card") << name;
  }
  EXPECT_EQ(FlashcardsReader::events("flashcards_frontback_toggle").size(), sources.size());
  ApplicationRun::advance(1.0);
  EXPECT_TRUE(announced("Back of card shown"));

  // On the end-of-deck menu nothing flips.
  review.showRestartScreen();
  review.theView->pressed().send();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(FlashcardsReader::events("flashcards_frontback_toggle").size(), sources.size());
}

TEST(FlashcardReviewRun, NextAndPreviousSlideThroughTheDeckToTheEndOfDeckMenu)
{
  ReviewReader reader;
  auto& review = reader.study();
  ApplicationRun::advance(2.0);
  review.nextButton->pressed().send();
  ApplicationRun::advance(0.1);
  EXPECT_EQ(reader.face(), "Spring tide") << "the new front comes at 0.2 s";
  ApplicationRun::advance(0.2);
  EXPECT_EQ(reader.face(), "Neap tide");
  EXPECT_FALSE(review.previousButton->isHidden());
  EXPECT_EQ(review.xOfXLabel->stringValue(), "2/4");
  EXPECT_FLOAT_EQ(review.percentCircle->percent(), 0.5f);
  ReviewReader::press(*review.previousButton);
  ApplicationRun::advance(0.3);
  EXPECT_EQ(reader.face(), "Spring tide");
  EXPECT_TRUE(review.previousButton->isHidden());
  ReviewReader::press(*review.previousButton);
  EXPECT_EQ(review.cardIndex, 0) << "nothing before the first card";

  for (int step = 0; step < 3; ++step) {
    ReviewReader::press(*review.nextButton);
    ApplicationRun::advance(0.6);
  }
  EXPECT_EQ(reader.face(), "Tube feet");
  EXPECT_EQ(review.nextButton->toolTip(), "Show summary menu");
  EXPECT_EQ(review.nextButton->accessibilityLabel(), "Show summary menu");
  EXPECT_EQ(review.xOfXLabel->stringValue(), "4/4");

  ReviewReader::press(*review.nextButton);
  EXPECT_EQ(review.cardIndex, 3);
  EXPECT_FALSE(review.restartView->isHidden());
  EXPECT_TRUE(review.knowButton->isHidden());
  EXPECT_FALSE(review.percentCircleImage->isHidden()) << "the check over the full ring";
  EXPECT_TRUE(review.xOfXLabel->isHidden());
  EXPECT_FLOAT_EQ(review.percentCircle->percent(), 1.0f);
  EXPECT_EQ(review.doneButton->title(), "Done");
  ApplicationRun::advance(1.0);
  EXPECT_TRUE(announced("Summary menu shown"));
  EXPECT_EQ(reader.focus(), "done");

  // Repeat keeps the order; the arrows do nothing.
  ReviewReader::press(*review.repeatButton);
  ApplicationRun::advance(0.1);
  EXPECT_TRUE(reader.cardShown());
  EXPECT_EQ(reader.face(), "Spring tide");
  EXPECT_EQ(review.xOfXLabel->stringValue(), "1/4");
  reader.reviewWindow().makeFirstResponder(review.theView);
  TestEvents::pressKey(reader.reviewWindow(), NSKeyCode::rightArrow);
  ApplicationRun::advance(0.6);
  EXPECT_EQ(review.cardIndex, 0);
}

TEST(FlashcardReviewRun, ShuffleTakesTheDrawnOrderAndResetOffersAFreshChoice)
{
  ReviewReader reader;
  auto& review = reader.study();
  ApplicationRun::advance(2.0);
  std::vector<std::uint32_t> draws{3, 0, 1};
  review.flashcardDeckReviewViewModel->randomUniform = [&](std::uint32_t) {
    const auto draw = draws.front();
    draws.erase(draws.begin());
    return draw;
  };
  ReviewReader::press(*review.bottomShuffleButton);
  ApplicationRun::advance(0.1);
  // 0 swaps with 3, 1 stays, 2 swaps with 3: Tube feet, Neap tide, Spring tide, Splash zone.
  std::vector<std::string> order;
  for (const auto& card : review.flashcardDeckReviewViewModel->_filteredReviewCards.value())
    order.push_back(card->card.front.value);
  EXPECT_EQ(order, (std::vector<std::string>{"Tube feet", "Neap tide", "Spring tide", "Splash zone"}));
  EXPECT_EQ(reader.face(), "Tube feet");
  EXPECT_EQ(review.cardIndex, 0);

  // Marks given here count in the choice that Reset offers.
  ReviewReader::press(*review.knowButton);
  ApplicationRun::advance(0.5);
  for (int step = 0; step < 4; ++step) {
    ReviewReader::press(*review.nextButton);
    ApplicationRun::advance(0.6);
  }
  ASSERT_FALSE(review.restartView->isHidden());
  ReviewReader::press(*review.resetButton);
  ApplicationRun::advance(1.0);
  ASSERT_FALSE(review.reviewWeakOrAllView->isHidden());
  EXPECT_EQ(review.reviewAllButton->title(), "Study all cards (4)");
  EXPECT_EQ(review.reviewWeakButton->title(), "Study weak cards (3)");
}

TEST(FlashcardReviewRun, MarksShowAtOnceAndReachTheDecksCardRows)
{
  // Tube feet was marked before: the deck has been reviewed and its rows show marks.
  ReviewReader reader(4, {-1, -1, -1, 0});
  auto& review = reader.study();
  ApplicationRun::advance(2.0);
  ReviewReader::press(*review.knowButton);
  EXPECT_EQ(review.knowButton->state(), NSControlStateValue::on);
  EXPECT_EQ(review.dontKnowButton->state(), NSControlStateValue::off);
  EXPECT_EQ(reader.face(), "Spring tide") << "a mark does not move on";
  ApplicationRun::advance(1.0);
  EXPECT_EQ(review.knowButton->accessibilityLabel(), "I Know it, selected");
  EXPECT_EQ(review.dontKnowButton->accessibilityLabel(), "I Don't Know it, not selected");

  // The deck panel's rows follow without reading the deck again.
  const auto cards = reader.deck()->_filteredCards.value();
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[0]->currentProficiency.value(), ProficiencyType::iKnowIt);
  EXPECT_EQ(cards[1]->currentProficiency.value(), ProficiencyType::unknown);
  const auto row = reader.cards().cardRow(0);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->leadingConfidenceGraphic()->toolTip(), "Card marked as: I Know it");
  EXPECT_EQ(reader.cards().cardRow(1)->leadingConfidenceGraphic()->toolTip(),
            "Card not marked as I know or Don't know");

  // A mark the service refuses turns the buttons back to the card's own.
  DemoService::failNextFlashcardCall("offline");
  review.dontKnowButton->pressed().send();
  EXPECT_EQ(review.dontKnowButton->state(), NSControlStateValue::on) << "at once, before the service answers";
  EXPECT_EQ(review.knowButton->state(), NSControlStateValue::off);
  ApplicationRun::advance(1.0);
  EXPECT_EQ(review.dontKnowButton->state(), NSControlStateValue::off);
  EXPECT_EQ(review.knowButton->state(), NSControlStateValue::on);
  EXPECT_EQ(cards[0]->currentProficiency.value(), ProficiencyType::iKnowIt);

  // A late answer for the card before leaves the next card's buttons alone.
  ReviewReader::press(*review.dontKnowButton);
  ReviewReader::press(*review.nextButton);
  ApplicationRun::advance(1.0);
  EXPECT_EQ(reader.face(), "Neap tide");
  EXPECT_EQ(review.dontKnowButton->state(), NSControlStateValue::off);
  EXPECT_EQ(cards[0]->currentProficiency.value(), ProficiencyType::iDontKnowIt);
  EXPECT_EQ(row->leadingConfidenceGraphic()->toolTip(), "Card marked as: I Don't Know it");
}

TEST(FlashcardReviewRun, TheSummaryCountsTheMarksOfThisReviewUnderMovingStars)
{
  ReviewReader reader(4, {0, -1, -1, -1});
  auto& review = reader.study();
  ApplicationRun::advance(2.0);
  ASSERT_TRUE(reader.cardShown());
  ReviewReader::press(*review.nextButton);
  ApplicationRun::advance(0.6);
  ReviewReader::press(*review.knowButton);
  ApplicationRun::advance(0.6);
  for (int step = 0; step < 3; ++step) {
    ReviewReader::press(*review.nextButton);
    ApplicationRun::advance(0.6);
  }
  review.doneButton->pressed().send();
  EXPECT_FALSE(review.summaryView->isHidden());
  EXPECT_TRUE(review.flashcardView->isHidden());
  EXPECT_TRUE(review.restartView->isHidden());
  EXPECT_EQ(review.summaryTitle->stringValue(), "Review Complete!");
  const auto origin = review.stars[0]->frame().origin;
  ApplicationRun::advance(0.5);
  EXPECT_EQ(review.knowCount->stringValue(), "1") << "the mark given in this review";
  EXPECT_EQ(review.dontKnowCount->stringValue(), "1");
  EXPECT_EQ(review.unmarkedCount->stringValue(), "2");
  EXPECT_EQ(review.knowCount->toolTip(), "1 cards you know");
  EXPECT_EQ(review.unmarkedImage->toolTip(), "2 cards you didn't mark");
  for (const auto& star : review.stars)
    EXPECT_FALSE(star->isHidden());
  ApplicationRun::advance(0.4);
  EXPECT_EQ(review.stars[0]->frame().origin, origin) << "the stars first move at 1.0 s";
  ApplicationRun::advance(0.2);
  EXPECT_TRUE(announced("Flashcard review summary shown"));
  EXPECT_EQ(reader.focus(), "close");
  ApplicationRun::advance(5.0);
  EXPECT_NE(review.stars[0]->frame().origin, origin);

  // Close leaves the review for the reader.
  ReviewReader::press(*review.closeButton);
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(reviews().empty());
  EXPECT_TRUE(reader.window()->isKeyWindow());
}

TEST(FlashcardReviewRun, AFigureFrontLoadsBehindTheIndicator)
{
  ReviewReader reader(1);
  reader.openDeck();
  ASSERT_FALSE(reader.panel->figures().empty());
  const auto figure = reader.panel->figures().front().figures.front();
  const JQFlashcardContentRecord figureFront(1, figure->imagePath(), {{0, figure->altText}});
  const JQFlashcardContentRecord figureBack(0, "The figure's back");
  spawn([](std::shared_ptr<Flashcards> service, std::string deck, JQFlashcardContentRecord front,
           JQFlashcardContentRecord back) -> Task<> { co_await service->addCard(deck, front, back); },
        reader.service(), reader.deck()->deck.uuid, figureFront, figureBack);
  ApplicationRun::advance(0.5);
  auto& review = reader.study();
  ApplicationRun::advance(1.2);
  ASSERT_TRUE(reader.cardShown());
  EXPECT_TRUE(review.textScrollView->isHidden());
  EXPECT_FALSE(review.imageButton->isHidden());
  EXPECT_EQ(review.imageButton->toolTip(), figure->altText);
  EXPECT_EQ(review.imageButton->accessibilityLabel(), "Front card figure");
  ApplicationRun::advance(1.0);
  EXPECT_NE(review.imageButton->image(), nullptr);
  EXPECT_TRUE(review.progressView->isHidden());
  EXPECT_EQ(reader.focus(), "figure");

  // A figure the book does not have, with a back of a kind this window cannot show.
  JQFlashcardCardRecord odd{"odd", reader.deck()->deck.uuid, JQFlashcardContentRecord(1, "OEBPS/images/none.png"),
                            JQFlashcardContentRecord(2, "unknown kind"), {}};
  const auto oddCard = std::make_shared<FlashcardCardReviewViewModel>(reader.service(), odd,
                                                                      review.bookViewModel->book(),
                                                                      reviewedFieldGuide);
  review.flashcardDeckReviewViewModel->_currentReviewedFlashcard.accept(oddCard);
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(review.imageButton->isHidden());
  EXPECT_EQ(review.imageButton->image(), nullptr) << "an empty face";
  EXPECT_TRUE(review.progressView->isHidden()) << "the indicator stops";
  EXPECT_EQ(review.imageButton->toolTip(), "Front card figure");
  ReviewReader::press(*review.flipButton);
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(review.textScrollView->isHidden()) << "a side of kind 2 is no text";
  EXPECT_EQ(review.imageButton->image(), nullptr);
  EXPECT_EQ(review.imageButton->toolTip(), "Back card figure");
  EXPECT_TRUE(review.progressView->isHidden());
}

namespace {

// The places Tab reaches from the root, once round the window's loop.
std::set<std::string> tabRound(ReviewReader& reader)
{
  auto& window = reader.reviewWindow();
  window.makeFirstResponder(reader.review->theView);
  std::set<std::string> places;
  for (int step = 0; step < 16; ++step) {
    TestEvents::pressKey(window, NSKeyCode::tab);
    ApplicationRun::advance(0.05);
    places.insert(reader.focus());
  }
  return places;
}

} // namespace

TEST(FlashcardReviewKeyboardRun, TabReachesTheControlsOfTheStateOnShowOnly)
{
  ReviewReader reader(10, {100, 0, 100});
  auto& review = reader.study();
  ApplicationRun::advance(2.0);
  using Places = std::set<std::string>;
  EXPECT_EQ(tabRound(reader), (Places{"all", "weak"}));

  ReviewReader::press(*review.reviewAllButton);
  ApplicationRun::advance(2.0);
  ReviewReader::press(*review.nextButton);
  ApplicationRun::advance(1.5);
  EXPECT_EQ(tabRound(reader), (Places{"text", "flip", "previous", "next", "dontKnow", "know", "bottomShuffle",
                                      "bottomRepeat"}));

  review.showRestartScreen();
  ApplicationRun::advance(1.5);
  EXPECT_EQ(tabRound(reader),
            (Places{"repeat", "shuffle", "reset", "done", "bottomShuffle", "bottomRepeat"}));

  review.showSummaryScreen();
  ApplicationRun::advance(1.5);
  EXPECT_EQ(tabRound(reader), (Places{"close"}));
}

TEST(FlashcardReviewRun, TheCardFollowsTheAppearance)
{
  ReviewReader reader;
  auto& review = reader.study();
  ApplicationRun::advance(2.0);
  for (const bool dark : {true, false}) {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    ApplicationRun::advance(0.1);
    const auto shadow = review.flashcardView->shadowColor()->cgColor();
    EXPECT_EQ(shadow.red, dark ? 1.0 : 0.0);
    EXPECT_EQ(shadow.alpha, dark ? 1.0 : 0.5);
    EXPECT_FLOAT_EQ(review.flashcardView->shadowOpacity(), dark ? 1.0f : 0.5f);
    EXPECT_TRUE(review.flashcardView->borderColor()->isEqual(*review.flashcardView->shadowColor()));
  }
  NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
}

TEST(FlashcardReviewRun, ADeckWithoutCardsWaits)
{
  ReviewReader reader(0);
  reader.openDeck();
  reader.coordinator->openFlashcardReviewWindow(reader.deck());
  ApplicationRun::advance(3.0);
  const auto found = reviews();
  ASSERT_EQ(found.size(), 1u);
  const auto& review = *found[0];
  EXPECT_TRUE(review.waitingForCards);
  for (const auto& view : {std::static_pointer_cast<NSView>(review.flashcardView), review.reviewWeakOrAllView,
                           review.restartView, std::static_pointer_cast<NSView>(review.summaryView)})
    EXPECT_TRUE(view->isHidden());
}

TEST(FlashcardReviewRun, DeletingTheDeckWhileItIsStudiedClosesTheReview)
{
  ReviewReader reader;
  reader.study();
  ApplicationRun::advance(2.0);
  ASSERT_TRUE(reader.cardShown());
  const std::weak_ptr<NSWindow> window = reader.review->view()->window();
  reader.review.reset();

  // Back in the reader's deck list, the deck is deleted as a person does it.
  reader.panel->showDeckList();
  ApplicationRun::advance(1.0);
  ASSERT_EQ(reader.titles(), (std::vector<std::string>{"Tidepool terms"}));
  const auto row = reader.row(0);
  ASSERT_TRUE(row);
  row->showHoverState();
  ModalScripts::pressButton("Delete");
  row->deleteButton()->firePressed();
  ApplicationRun::advance(2.0);

  EXPECT_TRUE(reader.titles().empty());
  EXPECT_TRUE(reviews().empty()) << "the review of a deleted deck stays open";
  const auto closed = window.lock();
  EXPECT_TRUE(!closed || !closed->isVisible());
  EXPECT_FALSE(reader.panel->deckBeingReviewed());
}
