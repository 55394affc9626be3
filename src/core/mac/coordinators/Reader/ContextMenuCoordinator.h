#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/NSObject.h"
#include "platform/lexivane/base/JQTaskDelegateForString.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/viewer/JQMenuInteractionDelegate.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/DisposeBag.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookPanelsCoordinator;
class BookViewModel;
class ContextMenuViewController;
class FlashcardsCoordinator;
class HighlightItem;
class HighlighterListViewModel;
class HighlightersCoordinator;
class JQHighlighter;
class JQPopupMenuLocation;
class NSStoryboard;
class NSView;
class PreferencesCoordinator;
class Timer;
class ViewerBookViewController;

// When and where the reader's context menu shows. Requests (a selection that can be
// highlighted, a click on a highlight) are collected until none has come for one
// double-click interval; then the latest selection, else the first highlight, gets
// the menu, under its rectangle or above it where the screen ends. A selection in a
// book that is not EPUB waits a further 0.5 s and is collected again. Main thread.
class ContextMenuCoordinator : public NSObject,
                               public Coordinator,
                               public JQMenuInteractionDelegate,
                               public JQTaskDelegateForString {
public:
  struct ContextMenuPending {
    std::shared_ptr<JQPopupMenuLocation> location;
    std::shared_ptr<HighlightItem> highlight;
    std::optional<JQBookTextRange> range;
  };
  struct Request {
    std::shared_ptr<JQPopupMenuLocation> location;
    std::shared_ptr<HighlightItem> highlight;
    std::optional<JQBookTextRange> range;
    bool showAfterDelay = false;
  };

  ContextMenuCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                         const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                         const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel,
                         const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                         const std::shared_ptr<FlashcardsCoordinator>& flashcardsCoordinator,
                         const std::shared_ptr<BookViewModel>& bookViewModel,
                         const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator, bool flashcardsEnabled);
  ~ContextMenuCoordinator() override;

  void start() override;
  virtual void resetHighlighterSubscriptions();
  virtual void bindHighlighters();
  virtual void requestContextMenu(const std::shared_ptr<JQPopupMenuLocation>& location,
                                  const std::shared_ptr<HighlightItem>& highlight,
                                  const std::optional<JQBookTextRange>& range, bool showAfterDelay);
  virtual void dismissContextMenu();
  virtual void cancelPendingMenu();
  // The menu's window closed by itself.
  virtual void contextMenuDidClose();

  // The viewer's interaction callbacks.
  void hideMenuForInteraction() override;
  void showMenuWithUpdatedTargetRect(NSRect rect) override;
  void dismissMenu() override;
  // The selected text, from getSelectionTextAsync.
  void onComplete(const std::string& value, const JQTaskError& error) override;

  // A screen point for the menu's lower-left corner: under the rectangle, or on its top
  // edge when the menu would reach below the visible frame of the screen holding it.
  // Without a window, the rectangle's horizontal centre and top edge in the view.
  static NSPoint menuPoint(const NSView& view, NSRect targetRect, CGFloat menuHeight);
  // Nothing but spaces and tabs (line breaks are content).
  static bool isBlank(const std::string& text);

  const std::vector<std::shared_ptr<JQHighlighter>>& highlighters() const { return highlighters_; }
  const std::shared_ptr<JQHighlighter>& activeHighlighter() const { return activeHighlighter_; }
  const std::shared_ptr<ContextMenuViewController>& contextMenuViewController() const
  {
    return contextMenuViewController_;
  }
  const std::shared_ptr<JQPopupMenuLocation>& menuLocation() const { return menuLocation_; }
  bool hidingForInteraction() const { return hidingForInteraction_; }
  const std::vector<Request>& pendingShowContextMenu() const { return pendingShowContextMenu_; }

private:
  void startPendingTimer();
  void takeAction();
  void showContextMenu(const std::shared_ptr<JQPopupMenuLocation>& location,
                       const std::shared_ptr<HighlightItem>& highlight, const std::optional<JQBookTextRange>& range,
                       bool showAfterDelay);
  void delayedShowContextMenu();
  void buildMenu(const std::shared_ptr<HighlightItem>& highlight, const std::shared_ptr<JQPopupMenuLocation>& location,
                 const std::optional<JQBookTextRange>& range, const std::optional<std::string>& text);
  void positionContextMenu();
  void showAt(NSRect targetRect);
  NSStoryboard& highlightersStoryboard();

  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::weak_ptr<HighlighterListViewModel> highlighterListViewModel_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<FlashcardsCoordinator> flashcardsCoordinator_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<PreferencesCoordinator> preferencesCoordinator_;
  std::optional<ContextMenuPending> contextMenuPending_;
  bool hidingForInteraction_ = false;
  std::shared_ptr<JQPopupMenuLocation> menuLocation_;
  std::shared_ptr<JQHighlighter> activeHighlighter_;
  std::vector<std::shared_ptr<JQHighlighter>> highlighters_;
  std::optional<JQBookTextRange> rangeForMenu_;
  std::shared_ptr<JQPopupMenuLocation> locationForMenu_;
  DisposeBag activeHighlighterDisposeBag_;
  bool flashcardsEnabled_;
  std::shared_ptr<Timer> pendingTimer_;
  std::vector<Request> pendingShowContextMenu_;
  std::shared_ptr<NSStoryboard> highlightersStoryboard_;
  std::shared_ptr<ContextMenuViewController> contextMenuViewController_;
  Cancellables activeHighlighterSubscriptions_;
};
