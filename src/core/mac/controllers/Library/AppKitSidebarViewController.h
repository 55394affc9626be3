#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>
#include <string>

class BasicView;
class LibraryCoordinator;
class LibraryViewModel_V2;

// The AppKit library sidebar (logo, page tabs, store, account, help, feedback and
// sign-out buttons). An early form until the sidebar is built: building keeps what it
// is given and counts the builds; its view is an empty column of the library's colour.
// Scene "AppKitSidebarViewController" of the "Home" storyboard.
class AppKitSidebarViewController : public NSViewController {
public:
  explicit AppKitSidebarViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;

  // Builds the sidebar anew; the coordinator and the model are held weakly.
  virtual void buildSidebar(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator, const std::string& appBrand,
                            const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel, bool showAccount);

  int builds() const { return builds_; }
  const std::string& appBrand() const { return appBrand_; }
  bool showAccount() const { return showAccount_; }

private:
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::string appBrand_;
  bool showAccount_ = false;
  int builds_ = 0;
};
