#include "core/mac/coordinators/Reader/ContextMenuCoordinator.h"

#include "core/shared/viewmodels/HighlighterListViewModel.h"

ContextMenuCoordinator::ContextMenuCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                                               const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                                               const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel,
                                               const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                               const std::shared_ptr<FlashcardsCoordinator>& flashcardsCoordinator,
                                               const std::shared_ptr<BookViewModel>& bookViewModel,
                                               const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                                               bool flashcardsEnabled)
    : viewer_(viewer), highlightersCoordinator_(highlightersCoordinator),
      highlighterListViewModel_(highlighterListViewModel), bookPanelsCoordinator_(bookPanelsCoordinator),
      flashcardsCoordinator_(flashcardsCoordinator), bookViewModel_(bookViewModel),
      preferencesCoordinator_(preferencesCoordinator), flashcardsEnabled_(flashcardsEnabled)
{
}

void ContextMenuCoordinator::bindHighlighters() {}

void ContextMenuCoordinator::requestContextMenu(const std::shared_ptr<JQPopupMenuLocation>&,
                                                const std::shared_ptr<HighlightItem>&,
                                                const std::optional<JQBookTextRange>&, bool)
{
}

void ContextMenuCoordinator::cancelPendingMenu() {}
void ContextMenuCoordinator::dismissContextMenu() {}
void ContextMenuCoordinator::resetHighlighterSubscriptions() {}
