#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"
#include "platform/lexivane/viewer/JQContentPoiAskwyn.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/Published.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AskwynAAPopoverViewController;
class AskwynGutterCardViewController;
class AskwynGutterItemViewController;
class AskwynNotAvailablePreferencesViewController;
class AskwynNudgeViewController;
class AskwynPanelViewController;
class AskwynPreferencesViewController;
class AskwynTooltipViewController;
class AskwynUnavilableToastViewController;
class AskwynViewModel;
class BookPanelsCoordinator;
class BookReaderDelegate;
class BookState;
class BookViewModel;
class GutterViewController;
class JQAskwynEnrichmentCollection;
class JQAskwynEnrichmentStatusCollection;
class JQTaskDelegateForString;
class NSColor;
class NSStoryboard;
class NSView;
class NSViewController;
class ReaderCoordinator;
class ReaderViewModel;
class Timer;
class UserState;
class UserViewModel;

// The study questions of one reader window: follows the book's model, gates every
// study-question surface, keeps the once-only flags, opens and closes the question
// panel, nudges the first question set in view and keeps the margin's progress
// states current. Made by the panels coordinator; main thread only.
class AskwynCoordinator : public Coordinator, public std::enable_shared_from_this<AskwynCoordinator> {
public:
  static constexpr const char* showNudgeForEachQuestionKey = "UserShowAskwynNudgeForEachQuestion";
  static constexpr const char* showInReaderKey = "UserShowAskwynInReader";
  static constexpr const char* hasSeenGutterCardKey = "UserHasSeenAskwynGutterCard";
  static constexpr const char* hasSeenAAPopoverKey = "UserHasSeenAskwynAAPopover";
  static constexpr const char* hasSeenDisabledByPubKey = "UserHasSeenAskwynDisabledByPub";
  static constexpr double nudgeDelay = 2.0;
  static constexpr double tooltipDelay = 1.0;

  AskwynCoordinator(const std::shared_ptr<ReaderViewModel>& readerViewModel,
                    const std::shared_ptr<BookViewModel>& bookViewModel,
                    const std::shared_ptr<UserViewModel>& userViewModel,
                    const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                    const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                    const std::shared_ptr<GutterViewController>& gutter,
                    const std::shared_ptr<BookReaderDelegate>& readerDelegate, std::optional<URL> learnMoreUrl);
  ~AskwynCoordinator() override;

  // Makes the panel and binds the model; run once the coordinator is shared.
  void didMake();
  void bindViewModel();

  // Gate and switches.
  virtual bool isNudgeForEachQuestionOn();
  virtual bool isShowInReaderOn();
  virtual void setNudgeForEachQuestion(bool on);
  virtual void setShowInReader(bool on);

  // Panel.
  virtual void openPanel(std::optional<JQAskwynEnrichmentToken> token);
  virtual void closePanel();
  virtual void reloadPanel();
  // Whether a request went out.
  virtual bool getContentURL(JQAskwynEnrichmentToken token, const std::shared_ptr<JQTaskDelegateForString>& delegate);
  virtual bool getProgressListURL(const std::shared_ptr<JQTaskDelegateForString>& delegate);
  virtual void showFlashcards();
  bool panelOpen() const { return panelOpen_; }

  // One-time surfaces and flags.
  virtual void markGutterCardSeen();
  virtual std::shared_ptr<NSViewController> gutterCardIfNeeded();
  virtual void showAAPopoverIfNeeded(const std::shared_ptr<NSView>& view);
  virtual void markPreferencesSeen();
  virtual void showUnavailableToastIfNeeded(const std::shared_ptr<NSView>& view);
  virtual std::shared_ptr<NSViewController> preferencesViewController();

  // Forwarded to the model.
  std::shared_ptr<NSColor> statusColor(JQAskwynEnrichmentToken token);
  std::optional<std::string> statusText(JQAskwynEnrichmentToken token);
  std::int32_t state(JQAskwynEnrichmentToken token);
  std::string questionSetTitle(JQAskwynEnrichmentToken token);
  std::string actionTitle(JQAskwynEnrichmentToken token);
  std::string accessibilityLabel(JQAskwynEnrichmentToken token);
  std::shared_ptr<const JQAskwynEnrichmentCollection> enrichmentCollection();
  virtual std::shared_ptr<JQAskwynEnrichmentStatusCollection> statusCollection();
  virtual const std::shared_ptr<AskwynViewModel>& askwynViewModel();

  std::shared_ptr<AskwynGutterItemViewController> makeGutterItemViewController();
  const std::shared_ptr<AskwynPanelViewController>& panelViewController();
  virtual void installNudge();
  virtual void closeGutterCard();
  virtual void showPreferences();

  // Nudges and margin tokens.
  virtual void handleVisiblePOIs(const std::vector<JQContentPoiAskwyn>& pointsOfInterest);
  virtual void updateGutterTokens(const std::vector<JQAskwynEnrichmentToken>& tokens);
  virtual void dismissNudge();
  virtual void closeNudge(JQAskwynEnrichmentToken token);
  virtual void closeNudgeIfShown(JQAskwynEnrichmentToken token);
  void showNudgeTimerFired();

  // The storyboard "Askwyn" and its controllers, each made on first use.
  const std::shared_ptr<NSStoryboard>& askwynStoryboard();
  const std::shared_ptr<AskwynPanelViewController>& askwynPanelVC();
  const std::shared_ptr<AskwynNudgeViewController>& askwynNudgeVC();
  const std::shared_ptr<AskwynPreferencesViewController>& askwynPreferencesVC();
  const std::shared_ptr<AskwynNotAvailablePreferencesViewController>& askwynNotAvailablePreferencesVC();
  const std::shared_ptr<AskwynTooltipViewController>& askwynTooltipVC();
  const std::shared_ptr<AskwynAAPopoverViewController>& askwynAAPopoverVC();
  const std::shared_ptr<AskwynGutterCardViewController>& askwynGutterCardVC();
  const std::shared_ptr<AskwynUnavilableToastViewController>& askwynUnavilableToastVC();

  Published<bool> hasAskwyn{false};
  Published<bool> disabledByPublisher{false};

  std::shared_ptr<BookPanelsCoordinator> bookPanelsCoordinator() const { return bookPanelsCoordinator_.lock(); }
  const std::optional<URL>& learnMoreUrl() const { return askwynLearnMoreUrl_; }
  const std::vector<std::int32_t>& alreadyClosedNudges() const { return alreadyClosedNudges_; }
  std::optional<std::int32_t> currentlyShownNudge() const { return currentlyShownNudge_; }
  const std::optional<JQContentPoiAskwyn>& pendingPOIToShow() const { return pendingPOIToShow_; }
  const std::string& askwynNudgeTitle() const { return askwynNudgeTitle_; }
  const std::vector<JQAskwynEnrichmentToken>& gutterTokens() const { return lastTokens_; }
  bool nudgeTimerRunning() const;

private:
  std::weak_ptr<AskwynCoordinator> weakSelf();
  template <class T>
  const std::shared_ptr<T>& lazily(std::shared_ptr<T>& slot);
  void showNudge(JQAskwynEnrichmentToken token, const JQContentPoiAskwyn& poi);
  void nudgeDidAppear(JQAskwynEnrichmentToken token);
  std::string bookId() const;

  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<BookReaderDelegate> bookReaderDelegate_;
  std::weak_ptr<GutterViewController> gutterViewController_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<UserViewModel> userViewModel_;
  DisposeBag bag_;
  std::shared_ptr<AskwynViewModel> askwynViewModel_;
  std::vector<std::int32_t> alreadyClosedNudges_;
  std::optional<std::int32_t> currentlyShownNudge_;
  std::optional<JQContentPoiAskwyn> pendingPOIToShow_;
  std::shared_ptr<Timer> showNudgeTimer_;
  bool panelOpen_ = false;
  std::shared_ptr<JQAskwynEnrichmentStatusCollection> statusCollection_;
  std::string askwynNudgeTitle_;
  Cancellables subscriptions_;
  std::shared_ptr<BookState> bookState_;
  std::shared_ptr<UserState> userState_;
  std::optional<URL> askwynLearnMoreUrl_;
  std::vector<JQAskwynEnrichmentToken> lastTokens_;

  std::shared_ptr<NSStoryboard> askwynStoryboard_;
  std::shared_ptr<AskwynPreferencesViewController> askwynPreferencesVC_;
  std::shared_ptr<AskwynNotAvailablePreferencesViewController> askwynNotAvailablePreferencesVC_;
  std::shared_ptr<AskwynNudgeViewController> askwynNudgeVC_;
  std::shared_ptr<AskwynPanelViewController> askwynPanelVC_;
  std::shared_ptr<AskwynTooltipViewController> askwynTooltipVC_;
  std::shared_ptr<AskwynAAPopoverViewController> askwynAAPopoverVC_;
  std::shared_ptr<AskwynGutterCardViewController> askwynGutterCardVC_;
  std::shared_ptr<AskwynUnavilableToastViewController> askwynUnavilableToastVC_;
};
