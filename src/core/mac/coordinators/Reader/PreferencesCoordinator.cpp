#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ContentControlsViewController.h"
#include "core/mac/controllers/Reader/ManageHighlightersViewController.h"
#include "core/mac/controllers/Reader/ReaderOptionsViewController.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/util/BookState.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"

#include <utility>

PreferencesCoordinator::PreferencesCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                                               const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                                               const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                               const std::shared_ptr<BookState>& bookState,
                                               const std::shared_ptr<UserState>& userState,
                                               const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                                               std::string isbn, bool isEPUB)
    : lexivaneBookVC_(viewer), highlightersCoordinator_(highlightersCoordinator), readerViewModel_(readerViewModel),
      bookState_(bookState), userState_(userState), readerCoordinator_(readerCoordinator), isbn_(std::move(isbn)),
      isEPUB_(isEPUB)
{
}

PreferencesCoordinator::~PreferencesCoordinator() = default;

void PreferencesCoordinator::start()
{
  assertMainThread("PreferencesCoordinator.start");
  if (const auto reader = readerViewModel_.lock())
    reader->bindContinuousScrolling(_continuousScrollIsOn.asDriver(false));
  _continuousScrollIsOn.onNext(isContinuousScrollOn());
}

bool PreferencesCoordinator::hasContentControls() const
{
  const auto viewer = lexivaneBookVC_.lock();
  return viewer && viewer->contentControls();
}

JQBookContentModeEnum PreferencesCoordinator::currentContentMode() const
{
  const auto viewer = lexivaneBookVC_.lock();
  const auto controls = viewer ? viewer->contentControls() : nullptr;
  const auto reader = readerViewModel_.lock();
  if (!controls || !controls->areContentControlsEnabled() || !reader)
    return JQBookContentModeEnum::day;
  return static_cast<JQBookContentModeEnum>(reader->storedContentMode().value_or(0));
}

void PreferencesCoordinator::setAskwynPreferences(const std::shared_ptr<NSViewController>& pane)
{
  askwynPreferencesVC_ = pane;
}

void PreferencesCoordinator::reapplyContentMode() { applyContentMode(currentContentMode()); }

void PreferencesCoordinator::applyContentMode(JQBookContentModeEnum mode)
{
  if (!isEPUB_) {
    preferedContentMode.send(JQBookContentModeEnum::day);
    return;
  }
  const auto state = bookState_.lock();
  if (state && !state->getBool("followDisplayForBackgroundColor", true)) {
    preferedContentMode.send(mode);
    return;
  }
  const auto appearance = NSApp->effectiveAppearance();
  const bool dark = appearance && appearance->name() == NSAppearance::Name::darkAqua;
  preferedContentMode.send(dark ? JQBookContentModeEnum::night : JQBookContentModeEnum::day);
}

void PreferencesCoordinator::setPaginated(bool paginated) { preferedPaginated.send(paginated); }

void PreferencesCoordinator::setZoomScale(double scale)
{
  const auto reader = readerViewModel_.lock();
  if (!reader || !reader->navigationProtocol->canScale())
    return;
  reader->navigationProtocol->setScale(scale);
  if (const auto state = bookState_.lock())
    state->setBookScale(scale);
}

void PreferencesCoordinator::changeTextSize(int size)
{
  const auto reader = readerViewModel_.lock();
  if (reader && reader->navigationProtocol->canResizeText())
    reader->setTextSize(size);
}

void PreferencesCoordinator::setContinuousScroll(bool on)
{
  if (on && isFacingPagesOn() == true)
    toggleFacingPages();
  _continuousScrollIsOn.onNext(on);
}

void PreferencesCoordinator::fitToWidth()
{
  const auto reader = readerViewModel_.lock();
  if (!reader || !reader->navigationProtocol->canFitToWidth())
    return;
  reader->fitToWidth();
  if (const auto state = bookState_.lock())
    state->setFitWidth();
}

void PreferencesCoordinator::fitToHeight()
{
  const auto reader = readerViewModel_.lock();
  if (!reader || !reader->navigationProtocol->canFitToHeight())
    return;
  reader->fitToHeight();
  if (const auto state = bookState_.lock())
    state->setFitHeight();
}

void PreferencesCoordinator::toggleFitToWidth()
{
  const auto reader = readerViewModel_.lock();
  if (!reader || !reader->navigationProtocol->canFitToWidth())
    return;
  if (reader->navigationProtocol->isFitToWidth())
    setZoomScale(reader->navigationProtocol->scale());
  else
    fitToWidth();
}

void PreferencesCoordinator::toggleFitToHeight()
{
  const auto reader = readerViewModel_.lock();
  if (!reader || !reader->navigationProtocol->canFitToHeight())
    return;
  if (reader->navigationProtocol->isFitToHeight())
    setZoomScale(reader->navigationProtocol->scale());
  else
    fitToHeight();
}

std::optional<bool> PreferencesCoordinator::isFacingPagesOn() const
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return std::nullopt;
  const auto& viewer = *reader->navigationProtocol;
  if (hasContentControls())
    return viewer.isBookReflowable() ? reader->storedPaginated() : std::optional<bool>(false);
  if (viewer.canSetFacingPages())
    return viewer.preferFacingPages();
  return std::nullopt;
}

void PreferencesCoordinator::toggleFacingPages()
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  if (hasContentControls()) {
    // The reflowable panel passes the new choice on to the reader view model.
    contentControlsVC()->toggleDoublePage();
    return;
  }
  if (reader->navigationProtocol->canSetFacingPages())
    reader->setFacingPages(!reader->navigationProtocol->preferFacingPages());
}

void PreferencesCoordinator::toggleContinuousScroll()
{
  const auto reader = readerViewModel_.lock();
  if (!reader || !reader->canBookContinuousScroll)
    return;
  if (isFacingPagesOn() == true && !isContinuousScrollOn())
    toggleFacingPages();
  setContinuousScroll(!isContinuousScrollOn());
}

std::optional<bool> PreferencesCoordinator::fitToWidthState() const
{
  const auto reader = readerViewModel_.lock();
  if (!reader || !reader->navigationProtocol->canFitToWidth())
    return std::nullopt;
  return reader->navigationProtocol->isFitToWidth();
}

std::optional<bool> PreferencesCoordinator::fitToHeightState() const
{
  const auto reader = readerViewModel_.lock();
  if (!reader || !reader->navigationProtocol->canFitToHeight())
    return std::nullopt;
  return reader->navigationProtocol->isFitToHeight();
}

NSStoryboard& PreferencesCoordinator::preferencesStoryboard()
{
  if (!preferencesStoryboard_)
    preferencesStoryboard_ = make<NSStoryboard>("Preferences");
  return *preferencesStoryboard_;
}

const std::shared_ptr<ReaderOptionsViewController>& PreferencesCoordinator::readerOptionsVC()
{
  if (!readerOptionsVC_) {
    readerOptionsVC_ = instantiateControllerOrFail<ReaderOptionsViewController>(preferencesStoryboard());
    readerOptionsVC_->loadViewIfNeeded();
    readerOptionsVC_->populate(lexivaneBookVC_.lock(), shared_from_this(), readerViewModel_.lock());
  }
  return readerOptionsVC_;
}

const std::shared_ptr<ContentControlsViewController>& PreferencesCoordinator::contentControlsVC()
{
  if (!contentControlsVC_) {
    contentControlsVC_ = instantiateControllerOrFail<ContentControlsViewController>(preferencesStoryboard());
    contentControlsVC_->loadViewIfNeeded();
    contentControlsVC_->populate(readerViewModel_.lock(), lexivaneBookVC_.lock(), shared_from_this(),
                                 bookState_.lock(), readerCoordinator_.lock());
  }
  return contentControlsVC_;
}

void PreferencesCoordinator::showReaderPreferences(ReaderPreferencesTab selectedTab)
{
  assertMainThread("PreferencesCoordinator.showReaderPreferences");
  const auto highlighters = highlightersCoordinator_.lock();
  const auto highlightersPane = highlighters ? highlighters->prepareManageHighlightersVC() : nullptr;
  if (!highlightersPane)
    return;
  const auto viewer = lexivaneBookVC_.lock();
  if (viewer)
    viewer->clearTextSelection();
  if (const auto previous = std::exchange(currentPopup_, nullptr))
    previous->close();

  std::shared_ptr<NSViewController> displayPane;
  if (viewer && viewer->contentControls()) {
    contentControlsVC()->updateControls();
    displayPane = contentControlsVC();
  } else {
    readerOptionsVC()->updateForContentKind();
    displayPane = readerOptionsVC();
  }
  std::vector<std::string> titles{NSLocalizedString("Display"), NSLocalizedString("Highlighters")};
  std::vector<std::shared_ptr<NSImage>> images{NSImage::imageNamed("iconAA"), NSImage::imageNamed("iconhighlighter")};
  std::vector<std::shared_ptr<NSViewController>> panes{displayPane, highlightersPane};
  std::vector<std::function<void()>> newItems{nullptr, nullptr};
  if (const auto askwyn = askwynPreferencesVC_.lock()) {
    titles.push_back(NSLocalizedString("Askwyn"));
    images.push_back(NSImage::imageNamed("askwyn-icon"));
    panes.push_back(askwyn);
    const auto userState = userState_.lock();
    const bool seen = userState && userState->getFlag(UserState::hasSeenAskwynPreferencesKey, false);
    if (seen || selectedTab == ReaderPreferencesTab::askwyn)
      newItems.push_back(nullptr);
    else
      newItems.push_back([weak = weak_from_this()] {
        if (const auto self = weak.lock())
          self->markAskwynPreferencesSeen();
      });
  }
  readerPreferencesVC_ = instantiateControllerOrFail<ReaderPreferencesViewController>(preferencesStoryboard());
  readerPreferencesVC_->loadViewIfNeeded();
  readerPreferencesVC_->populate(titles, images, panes, newItems, selectedTab, false);
  currentPopup_ = std::make_shared<PopupWindows>(PopupWindowStyle::modal, readerPreferencesVC_,
                                                 NSLocalizedString("Reader Preferences"), nullptr, nullptr, nullptr,
                                                 paletteThemeColor6B(), paletteUnselectedButton());
  highlightersPane->currentPopup = currentPopup_;
  highlightersPane->bindHighlighters();
  highlightersPane->reloadRows();
  if (const auto reader = readerCoordinator_.lock())
    currentPopup_->willCloseDelegate = std::static_pointer_cast<PopupsWillCloseProtocol>(reader);
  // The popup may close during a modal showing; keep it for the call.
  const auto popup = currentPopup_;
  popup->show();
}

bool PreferencesCoordinator::bookCanScrollContinuously() const
{
  const auto reader = readerViewModel_.lock();
  return reader && reader->canBookContinuousScroll;
}

bool PreferencesCoordinator::isContinuousScrollOn() const
{
  const auto reader = readerViewModel_.lock();
  if (!reader || !reader->navigationProtocol->canSetContinuousScroll())
    return false;
  return reader->storedContinuousScrolling();
}

void PreferencesCoordinator::markAskwynPreferencesSeen()
{
  if (const auto state = userState_.lock())
    state->setFlag(true, UserState::hasSeenAskwynPreferencesKey);
}
