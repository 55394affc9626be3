#pragma once

#include "core/shared/viewmodels/WorkbookTab.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/PublishSubject.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>

class AnnotationsFilterViewModel;
class Book;
class JQBookLocation;
class JQBookReaderProtocol;
class WorkbookAnnotationsViewModel_V2;
class WorkbookBookmarksViewModel;

// The reader's model of the workbook panel: the models of the tabs that have one, the
// current tab, and the tabs' requests to move the reader, each signalled once the
// viewer has been asked. Made once per open book by the reader's view model.
// Main thread.
class WorkbookViewModel : public std::enable_shared_from_this<WorkbookViewModel> {
public:
  WorkbookViewModel(std::shared_ptr<Book> book,
                    std::shared_ptr<WorkbookAnnotationsViewModel_V2> workbookAnnotationsViewModel,
                    PublishRelay<void> dismissRelay, std::shared_ptr<JQBookReaderProtocol> readerProtocol,
                    Observable<std::string> currentPageLabel);
  // Hands the tabs' models their navigation callbacks, which hold this model weakly.
  static std::shared_ptr<WorkbookViewModel>
  make(std::shared_ptr<Book> book, std::shared_ptr<WorkbookAnnotationsViewModel_V2> workbookAnnotationsViewModel,
       PublishRelay<void> dismissRelay, std::shared_ptr<JQBookReaderProtocol> readerProtocol,
       Observable<std::string> currentPageLabel);
  virtual ~WorkbookViewModel();
  WorkbookViewModel(const WorkbookViewModel&) = delete;
  WorkbookViewModel& operator=(const WorkbookViewModel&) = delete;

  // Moves the reader and signals it on didRequestBookNavigation.
  virtual void navigate(const JQBookLocation& to);

  const Driver<void>& didRequestBookNavigation();
  const Driver<void>& clearSelectionEvents();

  Published<std::optional<WorkbookTab>> _currentTab{WorkbookTab::annotations};
  // An event asks the reader to close the open feature panel.
  PublishRelay<void> dismissRelay;
  std::shared_ptr<WorkbookBookmarksViewModel> workbookBookmarksViewModel;
  std::shared_ptr<WorkbookAnnotationsViewModel_V2> workbookAnnotationsViewModel_v2;
  std::shared_ptr<AnnotationsFilterViewModel> filterViewModel;
  PublishRelay<void> _clearSelectionEvents;
  std::weak_ptr<JQBookReaderProtocol> readerProtocol;
  PublishSubject<void> _didRequestBookNavigation;
  // The model moved the reader itself: the next clear-selection event is to be skipped.
  bool shouldSkipNextClearSelectionEvent = false;

private:
  void bindNavigation();

  std::optional<Driver<void>> didRequestBookNavigation_;
  std::optional<Driver<void>> clearSelectionEvents_;
  std::shared_ptr<Book> book_;
  Observable<std::string> currentPageLabel_;
};
