#pragma once

#include "ApplicationRun.h"

#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/util/BookHistory.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "support/lexivane/ReadableBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/app/LiveClients.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The library as the window manager sees it, for a run of the application: started
// for the signed-in demo account, with books of fixed answers and an Open Recent
// submenu of its three fixed items.
namespace library {

// A run of the application over the framework's own clients, so that the device
// user's store keeps the histories and the frame from run to run; the default-reader
// question was answered in an earlier run.
struct Run : ApplicationRun {
  explicit Run(std::function<void()> prepare = {})
      : ApplicationRun([prepare = std::move(prepare)] {
          UserDefaults::standard().set(DefaultsValue(true), "DefaultEPUBPromptShown");
          if (prepare)
            prepare();
        })
  {
  }
  // The tests hand the library its lists: the library's own loading finds none.
  static DependencyValues clientsWithoutLists()
  {
    auto values = liveClients();
    auto service = DependencyKey<LibraryServiceClient>::liveValue();
    service.isValid = [] { return true; };
    service.getBooks = [](auto...) -> Task<LibraryServiceClient::Books> {
      throw std::runtime_error("no list in these tests");
      co_return {};
    };
    setLibraryService(values, service);
    return values;
  }
  DependencyScope clients{clientsWithoutLists()};
};

// A book on the device opens in the framework's viewer; one in the cloud is a mock.
inline std::shared_ptr<BookViewModel> book(const std::string& id, const std::string& title, bool downloaded = true)
{
  if (downloaded)
    return std::make_shared<BookViewModel>(ReadableBooks::shared().book(id, title));
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = title;
  return std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(downloaded, std::make_shared<JQBookMetadata>(fields)));
}

// A launch of the signed-in application: a second later the library starts, and the
// Open Recent submenu is there.
inline void relaunch(ApplicationRun& run)
{
  run.launch();
  ApplicationRun::advance(1.0);
  auto menu = make<NSMenu>("Open Recent");
  menu->addItem(NSMenuItem::separator());
  menu->addItem(make<NSMenuItem>("Open All", "openAllRecentBooks:", ""));
  menu->addItem(make<NSMenuItem>("Clear Menu", "clearRecentBooks:", ""));
  ApplicationRun::manager()->recentlyOpenedSubMenu = menu;
}

// Signs the demo account in within the running application, then starts it again.
inline void start(ApplicationRun& run)
{
  // The sign-in screen's and the library's timers never let the clock run out.
  (void)spawn([](std::string token) { return LexivaneUserService().signIn(token, nullptr); },
              run.harness.framework().tokens().issueSignInToken("robin"));
  ApplicationRun::advance(1.0);
  ApplicationRun::manager()->handleApplicationClose(false);
  relaunch(run);
}

inline void open(const std::shared_ptr<BookViewModel>& book, bool delayedOpen = false)
{
  ApplicationRun::manager()->internalOpenBook(book, nullptr, std::nullopt, std::nullopt, std::nullopt, delayedOpen);
}

inline std::shared_ptr<BookViewController> reader(const std::string& id)
{
  return ApplicationRun::manager()->bookViewControllerForBookID(id);
}

inline std::vector<std::string> recentTitles()
{
  std::vector<std::string> titles;
  for (const auto& item : ApplicationRun::manager()->recentlyOpenedSubMenu->items())
    titles.push_back(item->title());
  return titles;
}

// The book ids a history holds, in stored order.
inline std::vector<std::string> ids(const std::shared_ptr<BookHistory>& history)
{
  std::vector<std::string> result;
  if (!history || !history->bookHistoryEntity)
    return result;
  const auto& entity = *history->bookHistoryEntity;
  for (std::int64_t index = 0; index < entity.childCount(); ++index)
    result.push_back(entity.getChild(index)->name().substr(history->_prequel.size()));
  return result;
}

} // namespace library
