#pragma once

#include <memory>
#include <variant>

class JQLink;

// The answers the account's alerts carry, which the sheets hand back to the user view
// model unread (UserViewModel::AlertAction).
struct UserViewModelAlertAction {
  // Sign out the current account, then sign in with the link. Equal when the links
  // are the same object.
  struct ConfirmSignOut {
    std::shared_ptr<JQLink> link;
    friend bool operator==(const ConfirmSignOut&, const ConfirmSignOut&) = default;
  };
  // Start the browser sign-in again.
  struct RetryWebAuth {
    friend bool operator==(const RetryWebAuth&, const RetryWebAuth&) = default;
  };
  // Quit the application.
  struct Quit {
    friend bool operator==(const Quit&, const Quit&) = default;
  };
  using AlertAction = std::variant<ConfirmSignOut, RetryWebAuth, Quit>;
};
