#pragma once

#include <functional>

// The account menu's five actions, shared by the library model and its shelves. Each
// starts as a placeholder that only reports being called unset.
class UserMenuViewModel {
public:
  UserMenuViewModel();

  std::function<void()> myAccountAction;
  std::function<void()> feedbackAction;
  std::function<void()> helpAction;
  std::function<void()> aboutAction;
  std::function<void()> signOutAction;
};
