#pragma once

#include "core/shared/viewmodels/AlertDescription.h"
#include "core/shared/viewmodels/AlertText.h"

#include <functional>
#include <vector>

// The texts of the four alerts the user view model raises for sign-in links, single
// sign-on and sign-in tasks, each a key resolved when the alert is shown. Each alert
// has the one button "OK". Main thread only.

// What these alerts share: a text from a key given as a literal, looked up in the
// application's string table when the alert is shown; and a list of exactly one button,
// labelled by the given builder, with no role and no answer, so that choosing it only
// closes the alert.
AlertText makeAlertTextState(const char* key);
std::vector<AlertButton> makeAlertButtons(const std::function<AlertText()>& label);

// A link that needs an account while nobody is signed in.
AlertText notSignedInAlertTitle();
AlertText notSignedInAlertMessage();
AlertText notSignedInAlertButton();
// A single-sign-on token that is not valid; this alert has no message.
AlertText invalidTokenAlertTitle();
AlertText invalidTokenAlertButton();
// A single-sign-on token the user service refused to validate.
AlertText notAuthorizedAlertTitle();
AlertText notAuthorizedAlertMessage();
AlertText notAuthorizedAlertButton();
// A sign-in task that failed with an error of the framework.
AlertText unknownErrorAlertTitle();
AlertText unknownErrorAlertMessage();
AlertText unknownErrorAlertButton();
