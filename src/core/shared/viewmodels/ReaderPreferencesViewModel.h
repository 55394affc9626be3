#pragma once

#include "core/shared/viewmodels/ReaderPreferencesTab.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/PublishRelay.h"

#include <memory>
#include <optional>

class Book;
class JQBookReaderProtocol;
class ReaderViewModel;

// The view-model type of the reader preferences: the reader, the book and its viewer,
// and the current tab. It carries no behaviour of its own; the preferences popup keeps
// its tab in its tab container. Main thread.
class ReaderPreferencesViewModel : public RxViewModel {
public:
  ReaderPreferencesViewModel() = delete;
  ReaderPreferencesViewModel(const std::shared_ptr<ReaderViewModel>& readerViewModel, std::shared_ptr<Book> book,
                             std::shared_ptr<JQBookReaderProtocol> readerProtocol);

  // The values of _currentTab; made on first read and kept.
  const Driver<std::optional<ReaderPreferencesTab>>& currentTab();

  std::weak_ptr<ReaderViewModel> readerViewModel;
  std::optional<PublishRelay<void>> dismissRelay;
  const std::shared_ptr<Book> book;
  BehaviorRelay<std::optional<ReaderPreferencesTab>> _currentTab{std::nullopt};
  const std::shared_ptr<JQBookReaderProtocol> readerProtocol;

private:
  std::optional<Driver<std::optional<ReaderPreferencesTab>>> currentTab_;
};
