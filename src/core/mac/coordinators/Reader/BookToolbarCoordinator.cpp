#include "core/mac/coordinators/Reader/BookToolbarCoordinator.h"

BookToolbarCoordinator::BookToolbarCoordinator(Buttons buttons,
                                               const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                                               const std::shared_ptr<MoreOptionsMenuCoordinator>& moreOptionsMenuCoordinator,
                                               bool showAccountEnabled,
                                               const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                               const std::shared_ptr<ReaderCoordinator>& readerCoordinator)
    : buttons_(std::move(buttons)), preferencesCoordinator_(preferencesCoordinator),
      moreOptionsMenuCoordinator_(moreOptionsMenuCoordinator), showAccountEnabled_(showAccountEnabled),
      libraryCoordinator_(libraryCoordinator), readerCoordinator_(readerCoordinator)
{
}

void BookToolbarCoordinator::populate(const std::shared_ptr<BookPanelsCoordinator>&,
                                      const std::shared_ptr<PrintCoordinator>&,
                                      const std::shared_ptr<ReadAloudCoordinator>&)
{
}

void BookToolbarCoordinator::resetPopupButtons() {}
void BookToolbarCoordinator::resetPanelButtons() {}
void BookToolbarCoordinator::setSearchButtonActive(bool) {}
void BookToolbarCoordinator::setWorkbookButtonActive(bool) {}
void BookToolbarCoordinator::setStudyQuestionButtonActive(bool) {}
void BookToolbarCoordinator::updateTOCButton(bool) {}
