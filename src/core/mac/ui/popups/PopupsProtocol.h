#pragma once

#include <memory>

// A presenter of popups, as the screen it shows sees it.
class PopupsProtocol {
public:
  virtual ~PopupsProtocol() = default;
  // Closes the popup.
  virtual void dismissPopup() = 0;
};

// A view controller that a presenter shows: it is handed the presenter at every
// showing, so that it can close its own popup.
class PopupsViewController {
public:
  virtual ~PopupsViewController() = default;
  virtual void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) = 0;
};

// The owner of a popup, told when the popup is about to close, whatever closed it.
class PopupsWillCloseProtocol {
public:
  virtual ~PopupsWillCloseProtocol() = default;
  virtual void popupWillClose() = 0;
};
