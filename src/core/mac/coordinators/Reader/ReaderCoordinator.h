#pragma once

#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookViewController;
class BookViewModel;
class JQLink;
class LibraryCoordinator;
class Session;
class UserViewModel;
class WindowController;

// The coordinator of one reader window or tab. An early form: it keeps what the
// reader window was filled with and records what it is asked, until the reader is
// built.
class ReaderCoordinator : public Coordinator {
public:
  struct Values {
    std::weak_ptr<UserViewModel> userViewModel;
    std::shared_ptr<Session> session;
    std::weak_ptr<WindowController> windowController;
    std::weak_ptr<LibraryCoordinator> libraryCoordinator;
    std::shared_ptr<BookViewModel> bookViewModel;
    std::string brand;
    std::string appTitleAndVersion;
    bool onboardingEnabled = false;
    bool showAccountEnabled = false;
    bool flashcardsEnabled = false;
    std::shared_ptr<JQLink> link;
    std::optional<JQBookLocation> location;
    std::optional<std::string> searchQuery;
    std::optional<TrailingPanelType> panelType;
  };

  ReaderCoordinator(const std::shared_ptr<BookViewController>& bookViewController, Values values);

  void start() override;
  void stopReadAloud();
  // Tears the reader down; nothing more is asked of it afterwards.
  void stop();

  const Values& values() const { return values_; }
  bool started() const { return started_; }
  // What it was asked so far, by name, in order.
  const std::vector<std::string>& recordedCalls() const { return recordedCalls_; }

private:
  std::weak_ptr<BookViewController> bookViewController_;
  Values values_;
  bool started_ = false;
  std::vector<std::string> recordedCalls_;
};
