#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/books/JQBookTextRange.h"

#include <memory>
#include <optional>

class BookPanelsCoordinator;
class BookViewModel;
class FlashcardsCoordinator;
class HighlightItem;
class HighlighterListViewModel;
class HighlightersCoordinator;
class JQPopupMenuLocation;
class PreferencesCoordinator;
class ViewerBookViewController;

// The context menu of a selection or a highlight. An early form: its requests are
// taken and nothing is shown until the menu is built.
class ContextMenuCoordinator : public Coordinator {
public:
  ContextMenuCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                         const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                         const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel,
                         const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                         const std::shared_ptr<FlashcardsCoordinator>& flashcardsCoordinator,
                         const std::shared_ptr<BookViewModel>& bookViewModel,
                         const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator, bool flashcardsEnabled);

  virtual void bindHighlighters();
  virtual void requestContextMenu(const std::shared_ptr<JQPopupMenuLocation>& location,
                                  const std::shared_ptr<HighlightItem>& highlight,
                                  const std::optional<JQBookTextRange>& textRange, bool showAfterDelay);
  virtual void cancelPendingMenu();
  virtual void dismissContextMenu();
  virtual void resetHighlighterSubscriptions();

private:
  std::weak_ptr<ViewerBookViewController> viewer_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::shared_ptr<HighlighterListViewModel> highlighterListViewModel_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<FlashcardsCoordinator> flashcardsCoordinator_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<PreferencesCoordinator> preferencesCoordinator_;
  bool flashcardsEnabled_;
};
