#pragma once

// The whole application in a benchmark: signed in to a copy of a demo service folder as
// one of its accounts, with one of the account's books on the device, and that book
// opened in a reader. The caller's harness runs it; time is its virtual clock.

#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "support/app/ApplicationHarness.h"

#include <filesystem>
#include <memory>
#include <string>

// The book's model once it is on the device; none when the account lacks it.
inline std::shared_ptr<BookViewModel> signInWithBookOnDevice(ApplicationHarness& harness,
                                                             const std::filesystem::path& service,
                                                             const std::string& account, const std::string& bookId)
{
  std::filesystem::copy(service, harness.framework().demoDirectory(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  DemoSignInPage::queueAccount(account);
  harness.launch();
  VirtualScheduler::current().advance(5);
  const auto manager = WindowController::shared();
  const auto library = manager ? manager->libraryCoordinator : nullptr;
  auto book = library ? library->findBookViewModel(bookId) : nullptr;
  if (!book)
    return nullptr;
  (void)spawn([](std::shared_ptr<BookViewModel> model) -> Task<> {
    auto download = model->downloadAsset();
    co_await download;
  }, book);
  VirtualScheduler::current().advance(60);
  return book;
}

// Opens the book in a reader window and lets it settle.
inline void openInReader(const std::shared_ptr<BookViewModel>& book)
{
  WindowController::shared()->internalOpenBook(book, nullptr, std::nullopt, std::nullopt, std::nullopt, false);
  VirtualScheduler::current().advance(5);
}
