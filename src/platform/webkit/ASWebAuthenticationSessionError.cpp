#include "platform/webkit/ASWebAuthenticationSessionError.h"

#include <utility>

ASWebAuthenticationSessionError::ASWebAuthenticationSessionError(Code code, std::string message)
    : code_(code), message_(std::move(message))
{
  if (message_.empty() && code_ == Code::canceledLogin)
    message_ = "The sign-in was cancelled.";
}
