#include "core/shared/viewmodels/WorkbookViewModel.h"

#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "core/shared/viewmodels/WorkbookBookmarksViewModel.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"

WorkbookViewModel::WorkbookViewModel(std::shared_ptr<Book> book,
                                     std::shared_ptr<WorkbookAnnotationsViewModel_V2> workbookAnnotationsViewModel,
                                     PublishRelay<void> dismissRelay,
                                     std::shared_ptr<JQBookReaderProtocol> readerProtocol,
                                     Observable<std::string> currentPageLabel)
    : dismissRelay(std::move(dismissRelay)), workbookAnnotationsViewModel_v2(std::move(workbookAnnotationsViewModel)),
      readerProtocol(readerProtocol), book_(std::move(book)), currentPageLabel_(std::move(currentPageLabel))
{
  if (workbookAnnotationsViewModel_v2)
    filterViewModel = workbookAnnotationsViewModel_v2->filterViewModel;
}

WorkbookViewModel::~WorkbookViewModel() = default;

std::shared_ptr<WorkbookViewModel>
WorkbookViewModel::make(std::shared_ptr<Book> book,
                        std::shared_ptr<WorkbookAnnotationsViewModel_V2> workbookAnnotationsViewModel,
                        PublishRelay<void> dismissRelay, std::shared_ptr<JQBookReaderProtocol> readerProtocol,
                        Observable<std::string> currentPageLabel)
{
  auto model = std::make_shared<WorkbookViewModel>(std::move(book), std::move(workbookAnnotationsViewModel),
                                                   std::move(dismissRelay), std::move(readerProtocol),
                                                   std::move(currentPageLabel));
  model->bindNavigation();
  return model;
}

void WorkbookViewModel::bindNavigation()
{
  const std::weak_ptr<WorkbookViewModel> weakSelf = weak_from_this();
  const auto navigate = [weakSelf](const JQBookLocation& location) {
    if (const auto self = weakSelf.lock())
      self->navigate(location);
  };
  if (workbookAnnotationsViewModel_v2)
    workbookAnnotationsViewModel_v2->onNavigationAction = navigate;
  workbookBookmarksViewModel = ::make<WorkbookBookmarksViewModel>(book_, currentPageLabel_);
  workbookBookmarksViewModel->onNavigationAction = navigate;
}

void WorkbookViewModel::navigate(const JQBookLocation& to)
{
  assertMainThread("WorkbookViewModel.navigate");
  shouldSkipNextClearSelectionEvent = true;
  if (const auto reader = readerProtocol.lock())
    reader->navigate(to);
  _didRequestBookNavigation.onNext();
}

const Driver<void>& WorkbookViewModel::didRequestBookNavigation()
{
  if (!didRequestBookNavigation_)
    didRequestBookNavigation_ = _didRequestBookNavigation.asDriver(Unit{});
  return *didRequestBookNavigation_;
}

const Driver<void>& WorkbookViewModel::clearSelectionEvents()
{
  if (!clearSelectionEvents_)
    clearSelectionEvents_ = _clearSelectionEvents.asDriver();
  return *clearSelectionEvents_;
}
