#include "core/mac/coordinators/Reader/AskwynCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynAAPopoverViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynGutterCardViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynGutterItemViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNotAvailablePreferencesViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNudgeViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynPanelViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynPreferencesViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynTooltipViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynUnavilableToastViewController.h"
#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/BookState.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/operators/ReceiveOnMain.h"
#include "platform/reactive/operators/Skip.h"

#include <algorithm>

AskwynCoordinator::AskwynCoordinator(const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                     const std::shared_ptr<BookViewModel>& bookViewModel,
                                     const std::shared_ptr<UserViewModel>& userViewModel,
                                     const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                                     const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                     const std::shared_ptr<GutterViewController>& gutter,
                                     const std::shared_ptr<BookReaderDelegate>& readerDelegate,
                                     std::optional<URL> learnMoreUrl)
    : readerViewModel_(readerViewModel), readerCoordinator_(readerCoordinator),
      bookPanelsCoordinator_(bookPanelsCoordinator), bookReaderDelegate_(readerDelegate),
      gutterViewController_(gutter), bookViewModel_(bookViewModel), userViewModel_(userViewModel),
      showNudgeTimer_(std::make_shared<Timer>()), userState_(std::make_shared<UserState>()),
      askwynLearnMoreUrl_(std::move(learnMoreUrl))
{
  const auto book = bookViewModel ? bookViewModel->book() : nullptr;
  bookState_ = std::make_shared<BookState>(book ? std::optional(book->id()) : std::nullopt);
  askwynViewModel_ = make<AskwynViewModel>(book, userViewModel, readerViewModel);
}

AskwynCoordinator::~AskwynCoordinator()
{
  showNudgeTimer_->invalidate();
  if (askwynPanelVC_)
    askwynPanelVC_->stopNetworkCheck();
  if (askwynTooltipVC_)
    askwynTooltipVC_->dismiss();
  if (askwynAAPopoverVC_)
    askwynAAPopoverVC_->dismiss();
}

std::weak_ptr<AskwynCoordinator> AskwynCoordinator::weakSelf() { return weak_from_this(); }

void AskwynCoordinator::didMake()
{
  askwynPanelVC()->configure(shared_from_this(), bookPanelsCoordinator_.lock());
  bindViewModel();
}

std::string AskwynCoordinator::bookId() const
{
  const auto book = bookViewModel_.lock();
  return book && book->book() ? book->book()->id() : std::string();
}

// MARK: Bindings

void AskwynCoordinator::bindViewModel()
{
  subscriptions_.clear();
  const auto model = askwynViewModel_;
  const auto weak = weakSelf();
  subscriptions_.push_back(model->hasAskwyn.publisher().dropFirst().sink(
      weak, [](AskwynCoordinator& self, bool has) { self.hasAskwyn = has; }));
  subscriptions_.push_back(model->thisTitleHasPublisherRestrictions.publisher().dropFirst().sink(
      weak, [](AskwynCoordinator& self, bool restricted) {
        self.disabledByPublisher = restricted;
        const auto reader = self.readerCoordinator_.lock();
        const auto root = reader ? reader->theView.lock() : nullptr;
        if (restricted && root)
          self.showUnavailableToastIfNeeded(root);
        // The book never gets question sets, so the reader preferences would never be
        // handed a pane: the not-available pane goes to them here.
        if (restricted && reader && reader->preferencesCoordinator)
          reader->preferencesCoordinator->setAskwynPreferences(self.preferencesViewController());
      }));
  subscriptions_.push_back(model->askwynManifest.publisher().sink(
      weak, [](AskwynCoordinator& self, const std::shared_ptr<JQAskwynManifest>&) {
        logDebug("askwynManifest recieved " + self.bookId());
        const auto delegate = self.bookReaderDelegate_.lock();
        const auto viewer = delegate ? delegate->pagingBookVC() : nullptr;
        const auto& enrichments = self.askwynViewModel_->enrichments;
        if (enrichments && viewer)
          if (const auto set = viewer->contentPointOfInterestSet())
            set->setAskwynEnrichmentCollection(enrichments);
      }));
  subscriptions_.push_back(model->askwynStatusCollection.publisher().sink(
      weak, [](AskwynCoordinator& self, const std::shared_ptr<JQAskwynEnrichmentStatusCollection>& statuses) {
        logDebug("askwynStatusCollection recieved " + self.bookId());
        self.statusCollection_ = statuses;
        const auto delegate = self.bookReaderDelegate_.lock();
        const auto viewer = delegate ? delegate->pagingBookVC() : nullptr;
        if (viewer)
          if (const auto set = viewer->contentPointOfInterestSet())
            set->setAskwynEnrichmentStatusCollection(statuses);
      }));
  subscriptions_.push_back(hasAskwyn.publisher().dropFirst().receiveOnMain().sink(
      weak, [](AskwynCoordinator& self, bool has) {
        const auto id = self.bookId();
        logDebug(std::string("hasAskwyn ") + (has ? "true" : "false") + " " +
                 (id.empty() ? "nil" : "Optional(\"" + id + "\")"));
        if (has && self.isNudgeForEachQuestionOn() && !self.disabledByPublisher.value())
          if (const auto panels = self.bookPanelsCoordinator_.lock())
            panels->askwynButtonClicked(true);
      }));
  if (const auto delegate = bookReaderDelegate_.lock())
    delegate->didNavigate()
        .subscribe(weak, [](AskwynCoordinator& self, const JQBookLocation&) { self.askwynViewModel_->refreshStatuses(); })
        .disposed(bag_);
}

// MARK: Gate and switches

bool AskwynCoordinator::isNudgeForEachQuestionOn()
{
  return hasAskwyn.value() && bookState_->getBool(showNudgeForEachQuestionKey, true);
}

bool AskwynCoordinator::isShowInReaderOn()
{
  const bool on = bookState_->getBool(showInReaderKey, true);
  if (!on) {
    showNudgeTimer_->invalidate();
    pendingPOIToShow_.reset();
  }
  return on;
}

void AskwynCoordinator::setNudgeForEachQuestion(bool on)
{
  if (const auto panels = bookPanelsCoordinator_.lock())
    panels->askwynButtonClicked(on);
  dismissNudge();
  closePanel();
  askwynTooltipVC()->hide();
  bookState_->setBool(on, showNudgeForEachQuestionKey);
}

void AskwynCoordinator::setShowInReader(bool on)
{
  if (!on)
    dismissNudge();
  bookState_->setBool(on, showInReaderKey);
}

// MARK: Panel

void AskwynCoordinator::openPanel(std::optional<JQAskwynEnrichmentToken> token)
{
  assertMainThread("AskwynCoordinator.openPanel");
  if (!isNudgeForEachQuestionOn() || !hasAskwyn.value())
    return;
  markGutterCardSeen();
  askwynPanelVC()->clearPage();
  panelOpen_ = true;
  askwynTooltipVC()->hide();
  askwynAAPopoverVC()->hide();
  if (token)
    closeNudgeIfShown(*token);
  if (const auto panels = bookPanelsCoordinator_.lock())
    panels->openAskwynPanelIfAvailable();
  if (token) {
    if (std::find(alreadyClosedNudges_.begin(), alreadyClosedNudges_.end(), token->id) == alreadyClosedNudges_.end())
      alreadyClosedNudges_.push_back(token->id);
    askwynPanelVC()->loadQuestionSet(*token);
  } else {
    askwynPanelVC()->loadProgressList();
  }
}

void AskwynCoordinator::closePanel()
{
  if (const auto panels = bookPanelsCoordinator_.lock())
    panels->setTrailingVC(TrailingPanelType::none, true, false, false);
  askwynViewModel_->refreshStatuses();
  panelOpen_ = false;
}

void AskwynCoordinator::reloadPanel() { askwynPanelVC()->reset(); }

bool AskwynCoordinator::getContentURL(JQAskwynEnrichmentToken token,
                                      const std::shared_ptr<JQTaskDelegateForString>& delegate)
{
  return askwynViewModel_->getContentURL(token, delegate);
}

bool AskwynCoordinator::getProgressListURL(const std::shared_ptr<JQTaskDelegateForString>& delegate)
{
  return askwynViewModel_->getProgressListURL(delegate);
}

void AskwynCoordinator::showFlashcards()
{
  if (const auto panels = bookPanelsCoordinator_.lock())
    panels->showFlashcardsInWorkbook();
}

// MARK: One-time surfaces

void AskwynCoordinator::markGutterCardSeen()
{
  if (isNudgeForEachQuestionOn())
    bookState_->setBool(true, hasSeenGutterCardKey);
}

std::shared_ptr<NSViewController> AskwynCoordinator::gutterCardIfNeeded()
{
  if (!isNudgeForEachQuestionOn() || bookState_->getBool(hasSeenGutterCardKey, false))
    return nullptr;
  const auto& card = askwynGutterCardVC();
  card->askwynCoordinator = weakSelf();
  card->bindActions();
  return card;
}

void AskwynCoordinator::showAAPopoverIfNeeded(const std::shared_ptr<NSView>& view)
{
  if (!isNudgeForEachQuestionOn() || bookState_->getBool(hasSeenAAPopoverKey, false))
    return;
  askwynAAPopoverVC()->show(view);
  bookState_->setBool(true, hasSeenAAPopoverKey);
}

void AskwynCoordinator::markPreferencesSeen()
{
  if (isNudgeForEachQuestionOn())
    userState_->setFlag(true, UserState::hasSeenAskwynPreferencesKey);
}

void AskwynCoordinator::showUnavailableToastIfNeeded(const std::shared_ptr<NSView>& view)
{
  if (bookState_->getBool(hasSeenDisabledByPubKey, false))
    return;
  askwynUnavilableToastVC()->show(view, shared_from_this());
  bookState_->setBool(true, hasSeenDisabledByPubKey);
}

std::shared_ptr<NSViewController> AskwynCoordinator::preferencesViewController()
{
  if (disabledByPublisher.value()) {
    const auto& pane = askwynNotAvailablePreferencesVC();
    pane->askwynCoordinator = weakSelf();
    pane->askwynLearnMoreUrl = askwynLearnMoreUrl_;
    pane->bindActions();
    return pane;
  }
  const auto& pane = askwynPreferencesVC();
  pane->populate(shared_from_this(), askwynLearnMoreUrl_);
  return pane;
}

// MARK: Forwarding

std::shared_ptr<NSColor> AskwynCoordinator::statusColor(JQAskwynEnrichmentToken token)
{
  return askwynViewModel()->statusColor(token);
}

std::optional<std::string> AskwynCoordinator::statusText(JQAskwynEnrichmentToken token)
{
  return askwynViewModel()->statusText(token);
}

std::int32_t AskwynCoordinator::state(JQAskwynEnrichmentToken token) { return askwynViewModel()->state(token); }

std::string AskwynCoordinator::questionSetTitle(JQAskwynEnrichmentToken token)
{
  return askwynViewModel()->questionSetTitle(token);
}

std::string AskwynCoordinator::actionTitle(JQAskwynEnrichmentToken token)
{
  return askwynViewModel()->actionTitle(token);
}

std::string AskwynCoordinator::accessibilityLabel(JQAskwynEnrichmentToken token)
{
  return askwynViewModel()->accessibilityLabel(token);
}

std::shared_ptr<const JQAskwynEnrichmentCollection> AskwynCoordinator::enrichmentCollection()
{
  return askwynViewModel()->enrichments;
}

std::shared_ptr<JQAskwynEnrichmentStatusCollection> AskwynCoordinator::statusCollection() { return statusCollection_; }

const std::shared_ptr<AskwynViewModel>& AskwynCoordinator::askwynViewModel() { return askwynViewModel_; }

std::shared_ptr<AskwynGutterItemViewController> AskwynCoordinator::makeGutterItemViewController()
{
  auto card = instantiateControllerOrFail<AskwynGutterItemViewController>(*askwynStoryboard());
  card->loadViewIfNeeded();
  return card;
}

const std::shared_ptr<AskwynPanelViewController>& AskwynCoordinator::panelViewController()
{
  dismissNudge();
  return askwynPanelVC();
}

void AskwynCoordinator::installNudge()
{
  if (const auto reader = readerCoordinator_.lock())
    reader->installNudgeViewController(askwynNudgeVC());
}

void AskwynCoordinator::closeGutterCard()
{
  if (const auto panels = bookPanelsCoordinator_.lock())
    panels->refreshAskwynMargin();
}

void AskwynCoordinator::showPreferences()
{
  if (const auto panels = bookPanelsCoordinator_.lock())
    panels->refreshAskwynAvailability();
}

// MARK: Nudges and margin tokens

bool AskwynCoordinator::nudgeTimerRunning() const { return showNudgeTimer_->isValid() && pendingPOIToShow_; }

void AskwynCoordinator::handleVisiblePOIs(const std::vector<JQContentPoiAskwyn>& pointsOfInterest)
{
  if (!isNudgeForEachQuestionOn())
    return;
  if (const auto panels = bookPanelsCoordinator_.lock(); panels && panels->isTrailingPanel(TrailingPanelType::askwyn))
    return;
  if (panelOpen_)
    return;
  std::vector<JQContentPoiAskwyn> candidates;
  for (const auto& poi : pointsOfInterest)
    if (std::find(alreadyClosedNudges_.begin(), alreadyClosedNudges_.end(), poi.enrichment().id) ==
        alreadyClosedNudges_.end())
      candidates.push_back(poi);
  if (isShowInReaderOn() && !candidates.empty()) {
    const auto& first = candidates.front();
    const auto id = first.enrichment().id;
    if (pendingPOIToShow_ && pendingPOIToShow_->enrichment().id == id)
      return;
    if (!currentlyShownNudge_ || *currentlyShownNudge_ != id) {
      showNudgeTimer_->invalidate();
      pendingPOIToShow_ = first;
      showNudgeTimer_ = Timer::scheduledTimer(nudgeDelay, false, [weak = weakSelf()](Timer&) {
        if (const auto self = weak.lock())
          self->showNudgeTimerFired();
      });
    }
    return;
  }
  askwynTooltipVC()->hide();
  dismissNudge();
  pendingPOIToShow_.reset();
}

void AskwynCoordinator::showNudgeTimerFired()
{
  showNudgeTimer_->invalidate();
  if (!pendingPOIToShow_)
    return;
  const auto poi = *pendingPOIToShow_;
  const auto id = poi.enrichment().id;
  if (currentlyShownNudge_ && *currentlyShownNudge_ == id)
    return;
  showNudge(poi.enrichment(), poi);
  currentlyShownNudge_ = id;
  pendingPOIToShow_.reset();
}

void AskwynCoordinator::showNudge(JQAskwynEnrichmentToken token, const JQContentPoiAskwyn& poi)
{
  askwynNudgeTitle_ = askwynNudgeVC()->populate(poi, gutterViewController_.lock());
  if (const auto reader = readerCoordinator_.lock())
    reader->showNudgeView([weak = weakSelf(), token] {
      if (const auto self = weak.lock())
        self->nudgeDidAppear(token);
    });
}

void AskwynCoordinator::nudgeDidAppear(JQAskwynEnrichmentToken token)
{
  askwynNudgeVC()->viewDidAppear();
  if (userState_->getFlag(UserState::hasSeenAskwynTooltipKey, false))
    return;
  // The tooltip follows a second later whatever became of the nudge meanwhile; a
  // reader closed in that second shows nothing.
  DispatchQueue::main().asyncAfter(tooltipDelay, [weak = weakSelf(), token] {
    const auto self = weak.lock();
    if (!self)
      return;
    self->askwynTooltipVC()->show(self->askwynNudgeVC()->tooltipAnchorView(), self, token);
    self->userState_->setFlag(true, UserState::hasSeenAskwynTooltipKey);
  });
}

void AskwynCoordinator::dismissNudge()
{
  showNudgeTimer_->invalidate();
  if (askwynTooltipVC_)
    askwynTooltipVC_->hide();
  if (const auto reader = readerCoordinator_.lock())
    reader->hideNudgeView();
  askwynNudgeTitle_.clear();
  pendingPOIToShow_.reset();
  currentlyShownNudge_.reset();
}

void AskwynCoordinator::closeNudge(JQAskwynEnrichmentToken token)
{
  if (std::find(alreadyClosedNudges_.begin(), alreadyClosedNudges_.end(), token.id) == alreadyClosedNudges_.end())
    alreadyClosedNudges_.push_back(token.id);
  closeNudgeIfShown(token);
}

void AskwynCoordinator::closeNudgeIfShown(JQAskwynEnrichmentToken token)
{
  if (currentlyShownNudge_ && *currentlyShownNudge_ == token.id)
    dismissNudge();
}

void AskwynCoordinator::updateGutterTokens(const std::vector<JQAskwynEnrichmentToken>& tokens)
{
  const bool same = std::equal(tokens.begin(), tokens.end(), lastTokens_.begin(), lastTokens_.end(),
                               [](const auto& a, const auto& b) { return a.id == b.id; });
  if (same)
    return;
  askwynViewModel()->gutterTokens = tokens;
  askwynViewModel()->refreshStatuses();
  lastTokens_ = tokens;
}

// MARK: Lazily made controllers

const std::shared_ptr<NSStoryboard>& AskwynCoordinator::askwynStoryboard()
{
  if (!askwynStoryboard_)
    askwynStoryboard_ = make<NSStoryboard>("Askwyn");
  return askwynStoryboard_;
}

template <class T>
const std::shared_ptr<T>& AskwynCoordinator::lazily(std::shared_ptr<T>& slot)
{
  if (!slot) {
    slot = instantiateControllerOrFail<T>(*askwynStoryboard());
    slot->loadViewIfNeeded();
  }
  return slot;
}

const std::shared_ptr<AskwynPanelViewController>& AskwynCoordinator::askwynPanelVC()
{
  return lazily(askwynPanelVC_);
}

const std::shared_ptr<AskwynNudgeViewController>& AskwynCoordinator::askwynNudgeVC()
{
  if (!askwynNudgeVC_) {
    askwynNudgeVC_ = instantiateControllerOrFail<AskwynNudgeViewController>(*askwynStoryboard());
    askwynNudgeVC_->setDelegate(weakSelf());
    askwynNudgeVC_->loadViewIfNeeded();
  }
  return askwynNudgeVC_;
}

const std::shared_ptr<AskwynPreferencesViewController>& AskwynCoordinator::askwynPreferencesVC()
{
  return lazily(askwynPreferencesVC_);
}

const std::shared_ptr<AskwynNotAvailablePreferencesViewController>&
AskwynCoordinator::askwynNotAvailablePreferencesVC()
{
  return lazily(askwynNotAvailablePreferencesVC_);
}

const std::shared_ptr<AskwynTooltipViewController>& AskwynCoordinator::askwynTooltipVC()
{
  return lazily(askwynTooltipVC_);
}

const std::shared_ptr<AskwynAAPopoverViewController>& AskwynCoordinator::askwynAAPopoverVC()
{
  return lazily(askwynAAPopoverVC_);
}

const std::shared_ptr<AskwynGutterCardViewController>& AskwynCoordinator::askwynGutterCardVC()
{
  return lazily(askwynGutterCardVC_);
}

const std::shared_ptr<AskwynUnavilableToastViewController>& AskwynCoordinator::askwynUnavilableToastVC()
{
  return lazily(askwynUnavilableToastVC_);
}
