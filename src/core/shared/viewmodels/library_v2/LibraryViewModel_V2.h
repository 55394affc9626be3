#pragma once

#include "core/shared/viewmodels/library_v2/Tab.h"
#include "platform/reactive/Action.h"
#include "platform/reactive/BehaviorSubject.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <vector>

class BookViewModel;
struct LibraryServiceClient;

// The account's library: its books, the selected page and the refresh command. So far
// an early form that holds the values the window manager follows; the library service
// fills them once the library model is built.
class LibraryViewModel_V2 {
public:
  using BookList = std::vector<std::shared_ptr<BookViewModel>>;

  LibraryViewModel_V2();
  ~LibraryViewModel_V2();

  // The page to show; new subscribers get the current page.
  Published<Tab> selectedTab{Tab::home};
  // The account's books; none until the first list arrives.
  BehaviorSubject<std::optional<BookList>> booksInLicense{std::nullopt};
  // The refresh command; its running state tells whether a library update runs. The
  // early form refreshes nothing.
  Action<void, void> updateAction;
  const LibraryServiceClient& libraryService() const;

private:
  std::unique_ptr<LibraryServiceClient> libraryService_;
};
