#include "core/shared/viewmodels/ReaderPreferencesViewModel.h"

#include "platform/foundation/MainThread.h"

ReaderPreferencesViewModel::ReaderPreferencesViewModel(const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                                       std::shared_ptr<Book> book,
                                                       std::shared_ptr<JQBookReaderProtocol> readerProtocol)
    : readerViewModel(readerViewModel), book(std::move(book)), readerProtocol(std::move(readerProtocol))
{
  assertMainThread("ReaderPreferencesViewModel.init");
}

const Driver<std::optional<ReaderPreferencesTab>>& ReaderPreferencesViewModel::currentTab()
{
  if (!currentTab_)
    currentTab_ = _currentTab.asDriver();
  return *currentTab_;
}
