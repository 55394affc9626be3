#pragma once

#include "core/shared/viewmodels/AlertText.h"

// The texts of the four alerts the user view model raises for sign-in links, single
// sign-on and sign-in tasks, each a key resolved when the alert is shown. Each alert
// has the one button "OK". Main thread only.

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
