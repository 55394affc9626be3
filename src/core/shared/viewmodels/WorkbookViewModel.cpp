#include "core/shared/viewmodels/WorkbookViewModel.h"

#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"

WorkbookViewModel::WorkbookViewModel(std::shared_ptr<Book> book,
                                     std::shared_ptr<WorkbookAnnotationsViewModel_V2> workbookAnnotationsViewModel,
                                     PublishRelay<void> dismissRelay,
                                     std::shared_ptr<JQBookReaderProtocol> readerProtocol,
                                     Observable<std::string> currentPageLabel)
    : dismissRelay(std::move(dismissRelay)), workbookAnnotationsViewModel_v2(std::move(workbookAnnotationsViewModel)),
      readerProtocol(readerProtocol), currentPageLabel(std::move(currentPageLabel)), book_(std::move(book))
{
}
