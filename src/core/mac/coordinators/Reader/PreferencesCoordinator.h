#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/books/JQBookContentModeEnum.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>
#include <vector>

class BookState;
class HighlightersCoordinator;
class NSViewController;
class ReaderCoordinator;
class ReaderViewModel;
class UserState;
class ViewerBookViewController;

// The reader's preferences. An early form: its outputs exist and publish nothing, and
// its commands do nothing until the preferences are built.
class PreferencesCoordinator : public Coordinator {
public:
  PreferencesCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                         const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                         const std::shared_ptr<ReaderViewModel>& readerViewModel,
                         const std::shared_ptr<BookState>& bookState, const std::shared_ptr<UserState>& userState,
                         const std::shared_ptr<ReaderCoordinator>& readerCoordinator, std::string bookId, bool isEpub);

  virtual void applyContentMode(JQBookContentModeEnum mode);
  // Day while the viewer's content controls are off.
  virtual JQBookContentModeEnum currentContentMode() const;
  // 0 "Display", 1 "Highlighters", 2 study questions. Until the preferences are built,
  // each request is noted in `shownTabs`.
  virtual void showReaderPreferences(int selectedTab);
  std::vector<int> shownTabs;

  PassthroughSubject<JQBookContentModeEnum> preferedContentMode;
  PassthroughSubject<bool> preferedPaginated;
  std::weak_ptr<NSViewController> askwynPreferencesVC;

  const std::string& bookId() const { return bookId_; }
  bool isEpub() const { return isEpub_; }

private:
  std::weak_ptr<ViewerBookViewController> viewer_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<BookState> bookState_;
  std::weak_ptr<UserState> userState_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::string bookId_;
  bool isEpub_;
};
