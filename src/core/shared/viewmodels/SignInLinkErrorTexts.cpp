#include "core/shared/viewmodels/SignInLinkErrorTexts.h"

#include "platform/foundation/MainThread.h"

AlertText makeAlertTextState(const char* key)
{
  assertMainThread("makeAlertTextState");
  return AlertText::key(key);
}

std::vector<AlertButton> makeAlertButtons(const std::function<AlertText()>& label)
{
  assertMainThread("makeAlertButtons");
  return {AlertButton{UUID(), label(), std::nullopt, std::nullopt}};
}

AlertText notSignedInAlertTitle() { return makeAlertTextState("LinkErrorTitle"); }
AlertText notSignedInAlertMessage() { return makeAlertTextState("SSOErrorNotSignedIn"); }
AlertText notSignedInAlertButton() { return makeAlertTextState("OK"); }
AlertText invalidTokenAlertTitle() { return makeAlertTextState("SSOErrorTokenIsInvalid"); }
AlertText invalidTokenAlertButton() { return makeAlertTextState("OK"); }
AlertText notAuthorizedAlertTitle() { return makeAlertTextState("LinkErrorTitle"); }
AlertText notAuthorizedAlertMessage() { return makeAlertTextState("SSOErrorTokenNotAuthorized"); }
AlertText notAuthorizedAlertButton() { return makeAlertTextState("OK"); }
AlertText unknownErrorAlertTitle() { return makeAlertTextState("LinkErrorTitle"); }
AlertText unknownErrorAlertMessage() { return makeAlertTextState("Unknown error"); }
AlertText unknownErrorAlertButton() { return makeAlertTextState("OK"); }
