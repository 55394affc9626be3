#pragma once

// The bar that holds tab buttons: told which tab was pressed.
class PreferencesTabProtocol {
public:
  virtual ~PreferencesTabProtocol() = default;
  // The pressed tab's zero-based index.
  virtual void handleButtonClick(int tabIndex) = 0;
};
