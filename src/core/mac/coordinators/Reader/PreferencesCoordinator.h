#pragma once

#include "core/shared/viewmodels/ReaderPreferencesTab.h"
#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/books/JQBookContentModeEnum.h"
#include "platform/reactive/PassthroughSubject.h"
#include "platform/reactive/PublishSubject.h"

#include <memory>
#include <optional>
#include <string>

class BookState;
class ContentControlsViewController;
class HighlightersCoordinator;
class NSStoryboard;
class NSViewController;
class PopupWindows;
class ReaderCoordinator;
class ReaderOptionsViewController;
class ReaderPreferencesViewController;
class ReaderViewModel;
class UserState;
class ViewerBookViewController;

// The display preferences of one open book: the "Reader Preferences" popup with its
// Display, Highlighters and study-question tabs, and the reader-setting operations that
// the display panels, the book menu and the panels share. It applies settings through
// the reader view model and records zoom and fit in the book state; every collaborator
// is held weakly, and one that is gone makes queries answer false, none or 0 and
// commands do nothing. Main thread only.
class PreferencesCoordinator : public Coordinator, public std::enable_shared_from_this<PreferencesCoordinator> {
public:
  PreferencesCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                         const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                         const std::shared_ptr<ReaderViewModel>& readerViewModel,
                         const std::shared_ptr<BookState>& bookState, const std::shared_ptr<UserState>& userState,
                         const std::shared_ptr<ReaderCoordinator>& readerCoordinator, std::string isbn, bool isEPUB);
  ~PreferencesCoordinator() override;

  // Binds the continuous-scroll choice to the reader view model, then publishes the
  // current one (which the binding ignores).
  void start() override;
  // The stored page colour while the publisher's content controls are enabled, else day.
  virtual JQBookContentModeEnum currentContentMode() const;
  virtual void setAskwynPreferences(const std::shared_ptr<NSViewController>& pane);
  virtual void reapplyContentMode();
  // Publishes the page colour in force: for an EPUB the requested one, or the
  // appearance's while the book follows the display; day for other books.
  virtual void applyContentMode(JQBookContentModeEnum mode);
  virtual void setPaginated(bool paginated);
  virtual void setZoomScale(double scale);
  virtual void changeTextSize(int size);
  // Turning it on first turns facing pages off.
  virtual void setContinuousScroll(bool on);
  virtual void fitToWidth();
  virtual void fitToHeight();
  // A fitted page keeps its scale and stops fitting; otherwise it is fitted.
  virtual void toggleFitToWidth();
  virtual void toggleFitToHeight();
  // None when facing pages do not apply to the book.
  virtual std::optional<bool> isFacingPagesOn() const;
  virtual void toggleFacingPages();
  virtual void toggleContinuousScroll();
  virtual std::optional<bool> fitToWidthState() const;
  virtual std::optional<bool> fitToHeightState() const;
  // Closes a popup still open, then opens the popup on the tab (the first one when the
  // tab is not there).
  virtual void showReaderPreferences(ReaderPreferencesTab selectedTab);
  virtual bool bookCanScrollContinuously() const;
  virtual bool isContinuousScrollOn() const;

  // The "New" tag's action of the study-question tab.
  void markAskwynPreferencesSeen();

  // The display panes, made and populated on first use, then kept.
  const std::shared_ptr<ReaderOptionsViewController>& readerOptionsVC();
  const std::shared_ptr<ContentControlsViewController>& contentControlsVC();

  std::shared_ptr<ReaderViewModel> readerViewModel() const { return readerViewModel_.lock(); }
  std::shared_ptr<NSViewController> askwynPreferencesVC() const { return askwynPreferencesVC_.lock(); }
  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }
  const std::shared_ptr<ReaderPreferencesViewController>& readerPreferencesVC() const { return readerPreferencesVC_; }
  const std::string& isbn() const { return isbn_; }
  bool isEPUB() const { return isEPUB_; }

  PassthroughSubject<JQBookContentModeEnum> preferedContentMode;
  PassthroughSubject<bool> preferedPaginated;

private:
  bool hasContentControls() const;
  NSStoryboard& preferencesStoryboard();

  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<NSViewController> askwynPreferencesVC_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<BookState> bookState_;
  std::weak_ptr<UserState> userState_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  const std::string isbn_;
  const bool isEPUB_;
  std::shared_ptr<PopupWindows> currentPopup_;
  std::shared_ptr<NSStoryboard> preferencesStoryboard_;
  std::shared_ptr<ReaderOptionsViewController> readerOptionsVC_;
  std::shared_ptr<ContentControlsViewController> contentControlsVC_;
  std::shared_ptr<ReaderPreferencesViewController> readerPreferencesVC_;
  PublishSubject<bool> _continuousScrollIsOn;
};
