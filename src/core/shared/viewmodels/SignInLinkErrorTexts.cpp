#include "core/shared/viewmodels/SignInLinkErrorTexts.h"

#include "platform/foundation/MainThread.h"

namespace {

AlertText keyed(const char* key)
{
  assertMainThread("SignInLinkErrorTexts");
  return AlertText::key(key);
}

} // namespace

AlertText notSignedInAlertTitle() { return keyed("LinkErrorTitle"); }
AlertText notSignedInAlertMessage() { return keyed("SSOErrorNotSignedIn"); }
AlertText notSignedInAlertButton() { return keyed("OK"); }
AlertText invalidTokenAlertTitle() { return keyed("SSOErrorTokenIsInvalid"); }
AlertText invalidTokenAlertButton() { return keyed("OK"); }
AlertText notAuthorizedAlertTitle() { return keyed("LinkErrorTitle"); }
AlertText notAuthorizedAlertMessage() { return keyed("SSOErrorTokenNotAuthorized"); }
AlertText notAuthorizedAlertButton() { return keyed("OK"); }
AlertText unknownErrorAlertTitle() { return keyed("LinkErrorTitle"); }
AlertText unknownErrorAlertMessage() { return keyed("Unknown error"); }
AlertText unknownErrorAlertButton() { return keyed("OK"); }
