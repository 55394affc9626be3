#pragma once

#include "core/shared/viewmodels/AlertText.h"
#include "core/shared/viewmodels/UserViewModelAlertAction.h"
#include "platform/foundation/UUID.h"

#include <optional>
#include <vector>

// What a button's role says about it; carried with the alert, never used to order or
// style the buttons.
enum class AlertButtonRole { cancel, destructive };

// One button of an alert: a unique identity given when it is made, its label, an
// optional role and the answer it sends (none: it only closes the alert).
struct AlertButton {
  UUID id;
  AlertText label = AlertText::verbatim("");
  std::optional<AlertButtonRole> role;
  std::optional<UserViewModelAlertAction::AlertAction> action;
};

// An alert as a value: a title, an optional message and its buttons in order.
struct AlertDescription {
  AlertText title = AlertText::verbatim("");
  std::optional<AlertText> message;
  std::vector<AlertButton> buttons;
};
