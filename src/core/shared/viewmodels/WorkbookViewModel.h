#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/PublishRelay.h"

#include <memory>
#include <string>

class Book;
class JQBookReaderProtocol;
class WorkbookAnnotationsViewModel_V2;

// The reader's model of the workbook panel. The early form: what the reader builds it
// from, and the highlights and notes model it shares; the tabs come with the workbook.
class WorkbookViewModel {
public:
  WorkbookViewModel(std::shared_ptr<Book> book,
                    std::shared_ptr<WorkbookAnnotationsViewModel_V2> workbookAnnotationsViewModel,
                    PublishRelay<void> dismissRelay, std::shared_ptr<JQBookReaderProtocol> readerProtocol,
                    Observable<std::string> currentPageLabel);
  virtual ~WorkbookViewModel() = default;
  WorkbookViewModel(const WorkbookViewModel&) = delete;
  WorkbookViewModel& operator=(const WorkbookViewModel&) = delete;

  // An event asks the reader to close the open feature panel.
  PublishRelay<void> dismissRelay;
  std::shared_ptr<WorkbookAnnotationsViewModel_V2> workbookAnnotationsViewModel_v2;
  std::weak_ptr<JQBookReaderProtocol> readerProtocol;
  Observable<std::string> currentPageLabel;

private:
  std::shared_ptr<Book> book_;
};
