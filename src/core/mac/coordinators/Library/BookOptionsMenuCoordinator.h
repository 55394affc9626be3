#pragma once

#include "core/mac/coordinators/Coordinator.h"

#include <memory>

class BookViewModel;
class NSView;
class PopupWindows;
class PopupsWillCloseProtocol;

// The book options menu of the library's book cards. An early form: the library
// coordinator owns one and hands it to the pages that show cards; the menu itself comes
// with the library sidebar, and until then it shows nothing.
class BookOptionsMenuCoordinator : public Coordinator {
public:
  // Refreshes the book's favourite state, then shows its menu at the source view; the
  // delegate hears when the menu is about to close. Returns at once.
  virtual void showMenu(const std::shared_ptr<BookViewModel>& /*book*/, const std::shared_ptr<NSView>& /*sourceView*/,
                        const std::weak_ptr<PopupsWillCloseProtocol>& /*willCloseDelegate*/)
  {
  }
  // The menu open now, if any.
  virtual std::shared_ptr<PopupWindows> currentPopup() const { return nullptr; }
};
