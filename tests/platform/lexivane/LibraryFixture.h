#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include "TestEpub.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A session over the small demo service with real books: "978-1" and "978-2" are EPUB
// files written by the test, both in robin's library; a side-loaded folder that starts
// empty. Notifications go to `center` and are written down in `journal`.
class LibraryTest : public testing::Test {
protected:
  void SetUp() override
  {
    std::filesystem::create_directories(sideLoaded());
    fixture.config->center = &center;
    fixture.config->sideLoadedFolder = sideLoaded().string();
    TestEpub first;
    first.title = "The Book of Tides";
    first.pageList = 3;
    first.figure = true;
    setBook("978-1", first);
    TestEpub second;
    second.title = "Annals of the Harbour, 2nd Edition";
    second.creators = {{"Bea Ortiz", "Ortiz, Bea"}, {"Carl Nye", ""}};
    second.accessibility = true;
    setBook("978-2", second);
    for (const char* name : {"JQUserBookListUpdatedNotification", "JQAssetWasInstalledNotification",
                             "JQAssetWillBeRemovedNotification"})
      center.addObserver(name, nullptr, [this](const Notification& note) {
        const auto* text = std::any_cast<std::string>(&note.object);
        journal.push_back(note.name + (text ? " " + *text : ""));
      });
    openSession();
  }

  // Opens a new session over the same folders (the last one is shut down).
  void openSession()
  {
    fixture.writeService();
    fixture.configure();
    session = fixture.createSession();
    ASSERT_TRUE(session);
    session->applicationStartup();
  }

  // The service's file of a book and its entry's size and checksum.
  void setBookFile(const std::string& id, const std::string& bytes)
  {
    const auto name = "books/" + id + ".epub";
    fixture.writeDemoFile(name, bytes);
    for (auto& book : fixture.service["books"])
      if (book["id"] == id) {
        book["file"] = name;
        book["sizeBytes"] = bytes.size();
        book["sha256"] = sha256Of(bytes);
      }
  }
  void setBook(const std::string& id, const TestEpub& epub)
  {
    const auto file = fixture.root() / "written.epub";
    epub.write(file);
    setBookFile(id, readFile(file));
  }
  // Rewrites service.json for the next refresh.
  void changeService() { fixture.writeService(); }

  void signInAs(const std::string& account)
  {
    awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken(account), nullptr));
  }
  void signInAndRefresh(const std::string& account = "robin")
  {
    signInAs(account);
    awaitTask(library.refresh(nullptr));
  }

  std::vector<std::shared_ptr<Book>> books(std::shared_ptr<JQCategory> category = nullptr,
                                           JQLibraryFilterEnum filter = JQLibraryFilterEnum::all,
                                           JQLibrarySortOrderEnum order = JQLibrarySortOrderEnum::title)
  {
    return awaitTask(library.getBooks(std::move(category), filter, order));
  }
  static std::vector<std::string> ids(const std::vector<std::shared_ptr<Book>>& list)
  {
    std::vector<std::string> result;
    for (const auto& book : list)
      result.push_back(book->id());
    return result;
  }
  std::shared_ptr<Book> bookNamed(const std::string& id)
  {
    for (const auto& book : books())
      if (book->id() == id)
        return book;
    return nullptr;
  }

  std::filesystem::path sideLoaded() const { return fixture.root() / "side-loaded"; }
  std::filesystem::path libraryFolder() const { return fixture.dataDirectory() / "Library"; }

  NotificationCenter center;
  std::vector<std::string> journal;
  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
  LexivaneLibraryService library;
};
