#include "core/mac/coordinators/Reader/ContextMenuCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ContextMenuViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/reactive/operators/CombineLatest.h"

#include <algorithm>

namespace {
constexpr const char* delayedShowSelector = "delayedShowContextMenu";
constexpr double nonEpubDelay = 0.5;
constexpr CGFloat defaultMenuHeight = 242;
} // namespace

ContextMenuCoordinator::ContextMenuCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                                               const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                                               const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel,
                                               const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                               const std::shared_ptr<FlashcardsCoordinator>& flashcardsCoordinator,
                                               const std::shared_ptr<BookViewModel>& bookViewModel,
                                               const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                                               bool flashcardsEnabled)
    : lexivaneBookVC_(viewer), highlightersCoordinator_(highlightersCoordinator),
      highlighterListViewModel_(highlighterListViewModel), bookPanelsCoordinator_(bookPanelsCoordinator),
      flashcardsCoordinator_(flashcardsCoordinator), bookViewModel_(bookViewModel),
      preferencesCoordinator_(preferencesCoordinator), flashcardsEnabled_(flashcardsEnabled)
{
  addAction(delayedShowSelector, &ContextMenuCoordinator::delayedShowContextMenu);
}

ContextMenuCoordinator::~ContextMenuCoordinator()
{
  if (pendingTimer_)
    pendingTimer_->invalidate();
}

void ContextMenuCoordinator::start() { bindHighlighters(); }

void ContextMenuCoordinator::resetHighlighterSubscriptions()
{
  assertMainThread("ContextMenuCoordinator::resetHighlighterSubscriptions");
  activeHighlighterDisposeBag_ = DisposeBag();
  activeHighlighterSubscriptions_.clear();
}

void ContextMenuCoordinator::bindHighlighters()
{
  assertMainThread("ContextMenuCoordinator::bindHighlighters");
  const auto model = highlighterListViewModel_.lock();
  if (!model)
    return;
  resetHighlighterSubscriptions();
  const std::weak_ptr<ContextMenuCoordinator> weakSelf =
      std::static_pointer_cast<ContextMenuCoordinator>(shared_from_this());
  combineLatest(model->activeHighlighter.publisher(), model->myHighlighters.publisher())
      .sink([weakSelf](const std::tuple<std::shared_ptr<JQHighlighter>, IdentifiedHighlighters>& values) {
        const auto self = weakSelf.lock();
        if (!self)
          return;
        const auto& [active, own] = values;
        self->activeHighlighter_ = active;
        std::vector<std::shared_ptr<JQHighlighter>> list;
        if (active)
          list.push_back(active);
        for (const auto& highlighter : own)
          if (!active || !(*highlighter == *active))
            list.push_back(highlighter);
        self->highlighters_ = std::move(list);
        if (const auto highlighters = self->highlightersCoordinator_.lock())
          highlighters->setHighlighterCount(int(self->highlighters_.size()));
      })
      .store(activeHighlighterSubscriptions_);
}

void ContextMenuCoordinator::requestContextMenu(const std::shared_ptr<JQPopupMenuLocation>& location,
                                                const std::shared_ptr<HighlightItem>& highlight,
                                                const std::optional<JQBookTextRange>& range, bool showAfterDelay)
{
  assertMainThread("ContextMenuCoordinator::requestContextMenu");
  if (!location)
    return;
  pendingShowContextMenu_.push_back({location, highlight, range, showAfterDelay});
  startPendingTimer();
}

void ContextMenuCoordinator::startPendingTimer()
{
  if (pendingTimer_)
    pendingTimer_->invalidate();
  const std::weak_ptr<ContextMenuCoordinator> weakSelf =
      std::static_pointer_cast<ContextMenuCoordinator>(shared_from_this());
  pendingTimer_ = Timer::scheduledTimer(NSEvent::doubleClickInterval(), false, [weakSelf](Timer&) {
    if (const auto self = weakSelf.lock())
      self->takeAction();
  });
}

void ContextMenuCoordinator::takeAction()
{
  assertMainThread("ContextMenuCoordinator::takeAction");
  if (pendingShowContextMenu_.empty())
    return;
  const auto lastWithRange = std::find_if(pendingShowContextMenu_.rbegin(), pendingShowContextMenu_.rend(),
                                          [](const Request& request) { return request.range.has_value(); });
  const Request chosen = lastWithRange != pendingShowContextMenu_.rend() ? *lastWithRange : pendingShowContextMenu_.front();
  pendingShowContextMenu_.clear();
  showContextMenu(chosen.location, chosen.highlight, chosen.range, chosen.showAfterDelay);
}

void ContextMenuCoordinator::showContextMenu(const std::shared_ptr<JQPopupMenuLocation>& location,
                                             const std::shared_ptr<HighlightItem>& highlight,
                                             const std::optional<JQBookTextRange>& range, bool showAfterDelay)
{
  if (showAfterDelay) {
    locationForMenu_ = location;
    rangeForMenu_ = range;
    cancelPreviousPerformRequests(this);
    NSObject::perform(shared_from_this(), delayedShowSelector, nonEpubDelay);
    return;
  }
  hidingForInteraction_ = false;
  const auto viewer = lexivaneBookVC_.lock();
  if (!viewer)
    return;
  menuLocation_ = location;
  if (!contextMenuViewController_) {
    contextMenuViewController_ = instantiateControllerOrFail<ContextMenuViewController>(highlightersStoryboard());
    contextMenuViewController_->loadViewIfNeeded();
    contextMenuViewController_->configure(viewer, highlightersCoordinator_.lock(),
                                          std::static_pointer_cast<ContextMenuCoordinator>(shared_from_this()),
                                          bookPanelsCoordinator_.lock(), flashcardsCoordinator_.lock(),
                                          bookViewModel_.lock(), preferencesCoordinator_.lock(), flashcardsEnabled_);
  }
  contextMenuPending_.reset();
  const NSRect target = location->targetRect();
  if (target == NSRect{}) {
    buildMenu(highlight, location, range, std::nullopt);
    positionContextMenu();
  } else if (highlight) {
    const std::string text = highlight->selectionText();
    if (isBlank(text))
      return;
    buildMenu(highlight, location, range, text);
    positionContextMenu();
  } else {
    contextMenuPending_ = ContextMenuPending{location, nullptr, range};
    viewer->getSelectionTextAsync(std::static_pointer_cast<ContextMenuCoordinator>(shared_from_this()));
  }
  location->setDelegate(std::static_pointer_cast<ContextMenuCoordinator>(shared_from_this()));
}

void ContextMenuCoordinator::delayedShowContextMenu()
{
  if (locationForMenu_)
    requestContextMenu(locationForMenu_, nullptr, rangeForMenu_, false);
}

void ContextMenuCoordinator::buildMenu(const std::shared_ptr<HighlightItem>& highlight,
                                       const std::shared_ptr<JQPopupMenuLocation>& location,
                                       const std::optional<JQBookTextRange>& range,
                                       const std::optional<std::string>& text)
{
  if (!contextMenuViewController_)
    return;
  const auto panels = bookPanelsCoordinator_.lock();
  contextMenuViewController_->buildMenu(highlight, location, range, text, activeHighlighter_, highlighters_,
                                        panels ? panels->flashcardDecks()
                                               : std::vector<std::shared_ptr<FlashcardDeckViewModel>>());
}

bool ContextMenuCoordinator::isBlank(const std::string& text)
{
  const auto whitespaces = CharacterSet::whitespaces();
  const auto pieces = String::components(String::trimmingCharacters(text, whitespaces), whitespaces);
  return std::all_of(pieces.begin(), pieces.end(), [](const std::string& piece) { return piece.empty(); });
}

void ContextMenuCoordinator::onComplete(const std::string& value, const JQTaskError& error)
{
  assertMainThread("ContextMenuCoordinator::onComplete");
  if (!error.noError() || !contextMenuPending_)
    return;
  const ContextMenuPending pending = *contextMenuPending_;
  contextMenuPending_.reset();
  if (isBlank(value) || !contextMenuViewController_)
    return;
  buildMenu(pending.highlight, pending.location, pending.range, value);
  positionContextMenu();
}

NSPoint ContextMenuCoordinator::menuPoint(const NSView& view, NSRect targetRect, CGFloat menuHeight)
{
  const auto window = view.window();
  if (!window)
    return {targetRect.midX(), targetRect.maxY()};
  const NSRect onScreen = window->convertToScreen(view.convertTo(targetRect, nullptr));
  NSPoint point{onScreen.minX(), onScreen.minY() - menuHeight};
  // Flip onto the top edge when the menu would leave the screen the selection is on.
  const auto screen = NSScreen::holding(onScreen);
  const CGFloat bottom = screen ? screen->visibleFrame().minY() : 0;
  if (point.y < bottom)
    point.y = onScreen.maxY();
  return point;
}

void ContextMenuCoordinator::positionContextMenu()
{
  if (!menuLocation_ || !menuLocation_->menuIsVisible())
    return;
  showAt(menuLocation_->targetRect());
}

void ContextMenuCoordinator::showAt(NSRect targetRect)
{
  const auto view = menuLocation_->view();
  if (!view)
    return;
  const CGFloat height = contextMenuViewController_ ? contextMenuViewController_->totalSize() : defaultMenuHeight;
  const NSPoint point = menuPoint(*view, targetRect, height);
  if (contextMenuViewController_)
    contextMenuViewController_->showHighlightPopup(point);
}

void ContextMenuCoordinator::showMenuWithUpdatedTargetRect(NSRect rect)
{
  assertMainThread("ContextMenuCoordinator::showMenuWithUpdatedTargetRect");
  hidingForInteraction_ = false;
  if (!menuLocation_)
    return;
  showAt(rect);
}

void ContextMenuCoordinator::hideMenuForInteraction()
{
  assertMainThread("ContextMenuCoordinator::hideMenuForInteraction");
  hidingForInteraction_ = true;
  if (contextMenuViewController_)
    contextMenuViewController_->hideHighlightPopup();
}

void ContextMenuCoordinator::dismissMenu()
{
  assertMainThread("ContextMenuCoordinator::dismissMenu");
  hidingForInteraction_ = false;
  dismissContextMenu();
}

void ContextMenuCoordinator::dismissContextMenu()
{
  assertMainThread("ContextMenuCoordinator::dismissContextMenu");
  cancelPendingMenu();
  if (menuLocation_)
    menuLocation_->popupWasDismissed();
  menuLocation_.reset();
  hidingForInteraction_ = false;
  if (contextMenuViewController_)
    contextMenuViewController_->closeHighlightPopup();
}

void ContextMenuCoordinator::cancelPendingMenu()
{
  assertMainThread("ContextMenuCoordinator::cancelPendingMenu");
  cancelPreviousPerformRequests(this);
  rangeForMenu_.reset();
  locationForMenu_.reset();
}

void ContextMenuCoordinator::contextMenuDidClose()
{
  assertMainThread("ContextMenuCoordinator::contextMenuDidClose");
  if (hidingForInteraction_)
    return;
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->clearTextSelection();
  contextMenuPending_.reset();
  dismissContextMenu();
}

NSStoryboard& ContextMenuCoordinator::highlightersStoryboard()
{
  if (!highlightersStoryboard_)
    highlightersStoryboard_ = make<NSStoryboard>("Highlighters");
  return *highlightersStoryboard_;
}
