#pragma once

#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/coordinators/Coordinator.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookContentModeEnum.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorRelay.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class AskwynNudgeViewController;
class BasicView;
class BookNavBarCoordinator;
class BookPanelsCoordinator;
class BookReaderDelegate;
class BookState;
class BookToolbarCoordinator;
class BookViewController;
class BookViewModel;
class BookmarksViewModel;
class FlashcardDeckViewModel;
class HelpAndOnboardingCoordinator;
class HighlightersCoordinator;
class JQLink;
class LexivaneCoordinator;
class LibraryCoordinator;
class MoreOptionsMenuCoordinator;
class NSLayoutConstraint;
class NSStoryboard;
class NSView;
class PreferencesCoordinator;
class PrintCoordinator;
class ReadAloudCoordinator;
class ReaderFeaturesOverlayViewController;
class ReaderViewModel;
class Session;
class StorageEntity;
class Timer;
class TintedImageButton;
class UserState;
class UserViewModel;
class ViewerBookViewController;
class WindowController;

// The coordinator of one reader window or tab: it opens the book in the viewer through
// the Lexivane coordinator, wires every reader feature once the viewer exists, answers
// reader-wide requests (closing, read aloud, the book menu's questions), keeps the
// overlay and the study-question nudge strip, and tears the reader down.
class ReaderCoordinator : public NSObject, public Coordinator, public PopupsWillCloseProtocol {
public:
  // What the reader window hands over: its partners, its outlets and the request the
  // book was opened with.
  struct Arguments {
    std::weak_ptr<UserViewModel> userViewModel;
    std::shared_ptr<Session> session;
    std::weak_ptr<WindowController> windowController;
    std::weak_ptr<LibraryCoordinator> libraryCoordinator;
    std::weak_ptr<BookViewModel> bookViewModel;
    std::weak_ptr<BookViewController> bookViewController;
    std::weak_ptr<TintedImageButton> searchButton;
    std::weak_ptr<TintedImageButton> workbookButton;
    std::weak_ptr<TintedImageButton> askwynButton;
    std::weak_ptr<NSLayoutConstraint> menuButtonHorizontalConstraint;
    std::weak_ptr<BasicView> bottomNavBar;
    std::weak_ptr<BasicView> askwynNudgeView;
    std::weak_ptr<BasicView> overlayView;
    std::weak_ptr<NSLayoutConstraint> askwynNudgeViewHeightConstraint;
    std::weak_ptr<NSView> viewForSplitview;
    std::weak_ptr<TintedImageButton> toggleTOCButton;
    std::weak_ptr<TintedImageButton> readerPreferencesButton;
    std::weak_ptr<TintedImageButton> menuButton;
    std::weak_ptr<BasicView> theView;
    std::string brand;
    std::string appTitleAndVersion;
    bool onboardingEnabled = false;
    bool showAccountEnabled = false;
    bool flashcardsEnabled = false;
    std::shared_ptr<JQLink> link;
    std::optional<JQBookLocation> location;
    std::optional<std::string> searchQuery;
    std::optional<TrailingPanelType> panelType;
  };

  explicit ReaderCoordinator(Arguments arguments);
  ~ReaderCoordinator() override;

  // Life cycle.
  void start() override;
  virtual void stop();
  virtual void initFailure();
  virtual void takeAction();
  virtual void initSuccess();

  // Wiring.
  virtual void startChildCoordinators(const std::optional<std::string>& contactSupportUrl,
                                      const std::optional<URL>& askwynLearnMoreUrl,
                                      const std::optional<std::string>& readerFeedbackSurveyUrl);
  virtual void createReadAloudCoordinator(const std::optional<std::string>& feedbackSurveyUrl);
  virtual void bindContentMode();
  virtual void bindPreferences();
  virtual void applyContentMode(JQBookContentModeEnum mode);
  virtual void applyPaginated(bool paginated);
  virtual void bindPageLabels();
  virtual void bindAppearance();
  virtual void applySystemAppearance();

  // Commands.
  virtual void closeReaderWindow();
  virtual void stopReadAloud();
  virtual void openFlashcardReviewWindow(const std::shared_ptr<FlashcardDeckViewModel>& deck);
  virtual void dismissPopups();
  virtual void viewWillAppear();
  virtual void viewDidAppear();
  virtual bool isSideLoadedBook() const;
  virtual std::shared_ptr<BookViewModel> currentBookViewModel() const;
  virtual bool hasStudyQuestions() const;
  virtual void focusMenuButton();
  void popupWillClose() override;

  // Overlay and nudge strip.
  virtual void showOverlay(bool blurred);
  virtual void hideOverlay();
  virtual void setOverlayActive(bool active);
  virtual void showReaderOverview();
  virtual void installNudgeViewController(const std::shared_ptr<AskwynNudgeViewController>& viewController);
  virtual void showNudgeView(std::function<void()> completion);
  virtual bool hideNudgeView();
  void coverMarginFoot(CGFloat height);

  // The reader overview, made from the "OnBoarding" storyboard on first use.
  const std::shared_ptr<ReaderFeaturesOverlayViewController>& featuresOverlayVC();

  static constexpr double firstUpdateCheckDelay = 10.0;
  static constexpr double nudgeAnimationDuration = 0.2;
  static constexpr double nudgeShownHeight = 64;
  static constexpr double overlayBlurRadius = 4;

  DEPENDENCY(LocationsClient, locations);
  std::weak_ptr<UserViewModel> userViewModel;
  std::weak_ptr<BookViewController> bookViewController;
  std::weak_ptr<BookViewModel> bookViewModel;
  std::weak_ptr<PrintCoordinator> printCoordinator;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  std::weak_ptr<WindowController> windowController;
  std::weak_ptr<ReaderViewModel> readerViewModel;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC;
  std::weak_ptr<BookReaderDelegate> bookReaderDelegate;
  std::weak_ptr<TintedImageButton> searchButton;
  std::weak_ptr<TintedImageButton> workbookButton;
  std::weak_ptr<TintedImageButton> askwynButton;
  std::weak_ptr<NSLayoutConstraint> menuButtonHorizontalConstraint;
  std::weak_ptr<BasicView> askwynNudgeView;
  std::weak_ptr<NSLayoutConstraint> askwynNudgeViewHeightConstraint;
  std::weak_ptr<BasicView> overlayView;
  std::weak_ptr<NSView> viewForSplitview;
  std::weak_ptr<BasicView> bottomNavBar;
  std::weak_ptr<TintedImageButton> toggleTOCButton;
  std::weak_ptr<TintedImageButton> readerPreferencesButton;
  std::weak_ptr<TintedImageButton> menuButton;
  std::weak_ptr<BasicView> theView;
  std::shared_ptr<BookmarksViewModel> bookmarksViewModel;
  std::shared_ptr<BookNavBarCoordinator> bookNavBarCoordinator;
  std::shared_ptr<ReadAloudCoordinator> readAloudCoordinator;
  std::shared_ptr<BookPanelsCoordinator> bookPanelsCoordinator;
  std::shared_ptr<BookToolbarCoordinator> bookToolbarCoordinator;
  std::shared_ptr<PreferencesCoordinator> preferencesCoordinator;
  std::shared_ptr<HighlightersCoordinator> highlightersCoordinator;
  std::shared_ptr<HelpAndOnboardingCoordinator> helpAndOnboardingCoordinator;
  std::shared_ptr<LexivaneCoordinator> lexivaneCoordinator;
  const std::shared_ptr<BookState> bookState;
  const std::shared_ptr<UserState> userState;
  const std::shared_ptr<StorageEntity> appStorageRoot;
  const std::shared_ptr<Session> session;
  const std::string brand;
  const std::string appTitleAndVersion;
  const bool onboardingEnabled;
  const bool showAccountEnabled;
  const bool flashcardsEnabled;
  std::shared_ptr<AskwynNudgeViewController> askwynNudgeVC;
  std::shared_ptr<MoreOptionsMenuCoordinator> moreOptionsMenuCoordinator;
  Cancellables subscriptions;
  std::shared_ptr<JQLink> link;
  std::optional<JQBookLocation> location;
  std::optional<std::string> searchQuery;
  std::optional<TrailingPanelType> panelType;
  std::shared_ptr<Timer> firstUpdateTimer;
  BehaviorRelay<std::int32_t> ccMode{0};

private:
  std::weak_ptr<ReaderCoordinator> weakSelf();
  static Task<> startUp(std::shared_ptr<ReaderCoordinator> self);
  void wireBookMenu();

  std::shared_ptr<NSStoryboard> onBoardingStoryboard_;
  std::shared_ptr<ReaderFeaturesOverlayViewController> featuresOverlayVC_;
};
