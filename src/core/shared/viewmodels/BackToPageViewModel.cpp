#include "core/shared/viewmodels/BackToPageViewModel.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"

BackToPageViewModel::BackToPageViewModel(const std::shared_ptr<JQBookReaderProtocol>& bookReader)
    : bookReader_(bookReader)
{
  assertMainThread("BackToPageViewModel.init");
  if (bookReader) {
    bookReader->clearNavigationHistory(JQBookReaderProtocol::OnScroll{false});
    bookReader->clearNavigationHistory(JQBookReaderProtocol::OnPageTurn{true});
  }
}

void BackToPageViewModel::updateBackToPageButton()
{
  const auto bookReader = bookReader_.lock();
  if (!bookReader)
    return;
  shouldShowBackToPageButton.send(!bookReader->backNavigationList().empty() ||
                                  !bookReader->forwardNavigationList().empty());
}
