#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/ProficiencyType.h"
#include "core/shared/viewmodels/ViewByConfidenceOptions.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/dependencies/Dependency.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/DisposeBag.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicButton;
class BasicScrollView;
class BasicView;
class BookViewModel;
class ButtonWithImageSpace;
class ClickMeTextView;
class FlashcardCardReviewViewModel;
class FlashcardDeckReviewViewModel;
class FlashcardDeckViewModel;
class ImageTextStateButton;
class JQImageHandler;
class NSImage;
class NSImageView;
class NSMutableParagraphStyle;
class NSTextField;
class NSView;
class PercentCircleView;
class ProgressIndicatorViewController;
class Timer;
class WindowController;
struct JQFlashcardDeckRecord;
struct NotificationCenterClient;

// The flashcard review window of one deck: the choice between all and weak cards, one
// card at a time with flip, slide and the two marks, the end-of-deck menu (repeat,
// shuffle, reset, done) and a summary of the marks under drifting stars. The window
// manager makes it and calls `populate` once. Main thread.
class FlashcardReviewViewController : public NSViewController, public AnalyticsLoggable {
public:
  // Draws a whole number from 0 up to the bound, excluded (the stars' places and steps).
  using RandomUniform = std::function<std::uint32_t(std::uint32_t)>;

  explicit FlashcardReviewViewController(const NSCoder& coder);
  ~FlashcardReviewViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;
  void viewWillDisappear() override;
  void viewDidLayout() override;

  virtual void recalculateKeyViewLoop();
  virtual void beginReview(ReviewType type);
  virtual void updateNextButtonToolTip();
  virtual void bindControls();
  virtual void bindDeck();
  virtual void showStudyMenu(std::int32_t knownCount, std::int32_t cardCount);
  virtual void repeatReview();
  virtual void chooseCardsToStudy();
  virtual void markCard(ProficiencyType mark);
  virtual void bindDeckReview();
  virtual void startReview();
  virtual void showFront();
  virtual void showBack();
  virtual void updateMarkButtons(ProficiencyType mark);
  virtual void showRestartScreen();
  virtual void showSummaryScreen();
  virtual void showIntro(bool visible);
  virtual void showCardScreen(bool visible);
  virtual void showRestartMenu(bool visible);
  virtual void showSummary(bool visible);
  virtual void focusAndAnnounce(const std::shared_ptr<NSView>& view, const std::string& message);
  virtual void updateProgress(bool visible, bool complete);
  virtual void moveStars();
  virtual void scatterStars();
  virtual void slideToCard(bool toLeft);
  virtual void flipCard();
  virtual void populate(const std::shared_ptr<WindowController>& windowController,
                        const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel,
                        const std::shared_ptr<BookViewModel>& bookViewModel, bool appearanceEnabled);
  virtual void applyAppearance();
  virtual void animateCardShadow(CGFloat from, CGFloat to);
  virtual void previousCard();
  virtual void nextCard();
  virtual void close();

  // Outlets.
  std::shared_ptr<BasicView> theView;
  std::shared_ptr<BasicView> flashcardView;
  std::shared_ptr<ButtonWithImageSpace> reviewAllButton;
  std::shared_ptr<ButtonWithImageSpace> reviewWeakButton;
  std::shared_ptr<NSView> reviewWeakOrAllView;
  std::shared_ptr<ClickMeTextView> textView;
  std::shared_ptr<BasicScrollView> textScrollView;
  std::shared_ptr<BasicButton> imageButton;
  std::shared_ptr<BasicView> progressView;
  std::shared_ptr<BasicView> bottomBarView;
  std::shared_ptr<NSTextField> deckTitleLabel;
  std::shared_ptr<NSView> restartView;
  std::shared_ptr<ButtonWithImageSpace> repeatButton;
  std::shared_ptr<ButtonWithImageSpace> shuffleButton;
  std::shared_ptr<ButtonWithImageSpace> resetButton;
  std::shared_ptr<BasicButton> flipButton;
  std::shared_ptr<BasicButton> doneButton;
  std::shared_ptr<BasicButton> previousButton;
  std::shared_ptr<BasicButton> nextButton;
  std::shared_ptr<ImageTextStateButton> dontKnowButton;
  std::shared_ptr<ImageTextStateButton> knowButton;
  std::shared_ptr<BasicButton> bottomShuffleButton;
  std::shared_ptr<BasicButton> bottomRepeatButton;
  std::shared_ptr<NSTextField> xOfXLabel;
  std::shared_ptr<PercentCircleView> percentCircle;
  std::shared_ptr<NSImageView> percentCircleImage;
  std::shared_ptr<BasicView> summaryView;
  std::shared_ptr<BasicView> summaryInnerView;
  std::shared_ptr<NSTextField> summaryTitle;
  std::shared_ptr<NSTextField> summaryDescription;
  std::shared_ptr<NSImageView> dontKnowImage;
  std::shared_ptr<NSImageView> unmarkedImage;
  std::shared_ptr<NSImageView> knowImage;
  std::shared_ptr<NSTextField> dontKnowCount;
  std::shared_ptr<NSTextField> unmarkedCount;
  std::shared_ptr<NSTextField> knowCount;
  std::shared_ptr<BasicButton> closeButton;
  CGFloat closeButtonWidth = 200;

  // State.
  std::vector<std::shared_ptr<NSImageView>> stars;
  std::shared_ptr<Timer> timer;
  DisposeBag deckDisposeBag;
  long cardIndex = 0;
  long reviewCount = 0;
  bool frontShowing = true;
  bool waitingForCards = true;
  std::weak_ptr<WindowController> windowController;
  ReviewType reviewType = ReviewType::all;
  std::optional<bool> slidingToNext;
  std::shared_ptr<NSImage> cachedFrontImage;
  std::shared_ptr<NSImage> cachedBackImage;
  std::shared_ptr<NSImage> buttonBackground;
  const NSRect rect{16, 12, 11, 20};
  std::shared_ptr<FlashcardCardReviewViewModel> flashcardCardReviewViewModel;
  std::shared_ptr<FlashcardDeckReviewViewModel> flashcardDeckReviewViewModel;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<FlashcardDeckViewModel> flashcardDeckViewModel;
  std::optional<ApplicationAppearance::Observation> appearanceObservation;
  DisposeBag flashcardDeckReviewDisposeBag;
  Cancellables flashcardDeckReviewSubscriptions;
  Cancellables subscriptions;
  const std::shared_ptr<JQImageHandler> frontHandler;
  const std::shared_ptr<JQImageHandler> backHandler;
  // The system's arc4random_uniform; tests script their own draws.
  RandomUniform randomUniform;

  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC();
  // The counts the summary shows once the deck has been read again.
  struct SummaryCounts {
    long know = 0;
    long dontKnow = 0;
    long unmarked = 0;
  };
  static SummaryCounts summaryCounts(const JQFlashcardDeckRecord& deck);

private:
  std::shared_ptr<FlashcardReviewViewController> strongSelf();
  std::weak_ptr<FlashcardReviewViewController> weakSelf();
  void layoutScreen();
  void placeText();
  void setNavigationImages();
  void setCardShadow();
  void showFace(bool front);
  void setStudyCounts(std::int32_t knownCount, std::int32_t cardCount);
  void chooseFrom(std::int32_t knownCount, std::int32_t cardCount);
  void fillSummaryCounts();
  void deckAction(const std::function<void(FlashcardDeckReviewViewModel&)>& action);
  void studyPressed(ReviewType type);
  const NotificationCenterClient& notificationCenter() const;

  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
  // The reload bindDeck() asked for has ended: counts come from a fresh record.
  bool deckReloaded_ = false;
  bool sawDeckLoading_ = false;
  AnyCancellable summaryReload_;
  AnyCancellable markRefusals_;
  // Each face shown gets a new number; a figure load for an older one is dropped.
  std::uint64_t faceShown_ = 0;

  DEPENDENCY(NotificationCenterClient, notificationCenter_);
};
