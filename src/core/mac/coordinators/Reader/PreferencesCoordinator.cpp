#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"

PreferencesCoordinator::PreferencesCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                                               const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                                               const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                               const std::shared_ptr<BookState>& bookState,
                                               const std::shared_ptr<UserState>& userState,
                                               const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                                               std::string bookId, bool isEpub)
    : viewer_(viewer), highlightersCoordinator_(highlightersCoordinator), readerViewModel_(readerViewModel),
      bookState_(bookState), userState_(userState), readerCoordinator_(readerCoordinator), bookId_(std::move(bookId)),
      isEpub_(isEpub)
{
}

void PreferencesCoordinator::applyContentMode(JQBookContentModeEnum) {}

JQBookContentModeEnum PreferencesCoordinator::currentContentMode() const { return JQBookContentModeEnum::day; }

void PreferencesCoordinator::showReaderPreferences(int selectedTab) { shownTabs.push_back(selectedTab); }
