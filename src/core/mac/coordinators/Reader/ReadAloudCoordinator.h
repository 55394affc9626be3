#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookContainerViewController;
class BookNavBarCoordinator;
class BookPanelsCoordinator;
class BookReaderDelegate;
class LexivaneCoordinator;
class LibraryCoordinator;
class NSMenuItem;
class NSView;
class NavBarViewController;
class PrintCoordinator;
class ReaderCoordinator;
class ReaderViewModel;

// Read aloud in one reader. An early form: it keeps its partners, knows its book and
// closes the player; showing it does nothing until read aloud is built.
class ReadAloudCoordinator : public Coordinator {
public:
  struct Partners {
    std::weak_ptr<ReaderViewModel> readerViewModel;
    std::weak_ptr<NSView> parentView;
    std::weak_ptr<ReaderCoordinator> readerCoordinator;
    std::weak_ptr<NavBarViewController> navBarVC;
    std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator;
    std::weak_ptr<BookContainerViewController> bookContainer;
    std::weak_ptr<BookReaderDelegate> readerDelegate;
    std::weak_ptr<BookNavBarCoordinator> navBarCoordinator;
    std::weak_ptr<PrintCoordinator> printCoordinator;
    std::weak_ptr<LexivaneCoordinator> lexivaneCoordinator;
    std::optional<std::string> feedbackSurveyUrl;
    std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  };

  explicit ReadAloudCoordinator(Partners partners);

  // Stops read aloud and hides the player.
  virtual void closeReadAloud();
  virtual void showReadAloud(const JQBookLocation& then);
  // The player of this book, and the main menu's read-aloud commands (action
  // "handleReadAloudMenu:", the command by the item's tag, 0 to 8). Until read aloud is
  // built, each is noted in `calls`, and only read-aloud items validate.
  virtual void showReadAloud();
  virtual void performReadAloudMenuItem(NSMenuItem& item);
  virtual bool validateReadAloudMenuItem(NSMenuItem& item);
  std::vector<std::string> calls;
  // None without a reader view model.
  virtual std::optional<std::string> currentBookId() const;

  const Partners& partners() const { return partners_; }

private:
  Partners partners_;
};
