#pragma once

#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/JQLibraryFilterEnum.h"
#include "platform/lexivane/library/JQLibrarySortOrderEnum.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

// The shipped demo service (its books, covers and its failing download) with robin
// signed in and the library refreshed, in temporary folders, on the virtual clock.
class DemoLibrary {
public:
  // `shipped`: the demo service folder of the resources.
  explicit DemoLibrary(const std::filesystem::path& shipped)
  {
    std::filesystem::copy(shipped, fixture.demoDirectory(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(sideLoadedFolder());
    fixture.config->sideLoadedFolder = sideLoadedFolder().string();
    fixture.configure();
    session = fixture.createSession();
    session->applicationStartup();
    awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken("robin"), nullptr));
    awaitTask(library.refresh(nullptr));
  }

  std::shared_ptr<Book> book(const std::string& id)
  {
    for (const auto& each : awaitTask(library.getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title)))
      if (each->id() == id)
        return each;
    throw std::logic_error("no demo book " + id);
  }

  // The file under the name in the side-loaded folder, found by a scan; on the device.
  std::shared_ptr<Book> sideLoad(const std::filesystem::path& file, const std::string& name)
  {
    std::filesystem::copy_file(file, sideLoadedFolder() / name, std::filesystem::copy_options::overwrite_existing);
    library.scanForSideLoadedBooks();
    VirtualScheduler::current().runUntilIdle();
    auto found = library.getBook(name);
    if (!found)
      throw std::logic_error("the side-loaded " + name + " was not taken up");
    return found;
  }

  std::filesystem::path libraryFolder() const { return fixture.dataDirectory() / "Library"; }
  std::filesystem::path sideLoadedFolder() const { return fixture.root() / "side-loaded"; }

  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
  LexivaneLibraryService library;
};
