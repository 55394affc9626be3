#include "platform/lexivane/base/LexivaneError.h"

#include <utility>

namespace {

const char* kindName(LexivaneError::Kind kind)
{
  switch (kind) {
  case LexivaneError::Kind::taskFailed: return "taskFailed";
  case LexivaneError::Kind::notSignedIn: return "notSignedIn";
  case LexivaneError::Kind::notFound: return "notFound";
  case LexivaneError::Kind::invalidArgument: return "invalidArgument";
  case LexivaneError::Kind::storageFailure: return "storageFailure";
  }
  return "unknown";
}

} // namespace

LexivaneError::LexivaneError(Kind kind, JQTaskErrorDomainEnum domain, int code, std::string message)
    : kind_(kind), domain_(domain), code_(code), message_(std::move(message))
{
  debugText_ = std::string("LexivaneError.") + kindName(kind_);
  if (kind_ == Kind::taskFailed)
    debugText_ += "(domain " + std::to_string(static_cast<int>(domain_)) + ", code " + std::to_string(code_) + ")";
  if (!message_.empty())
    debugText_ += ": " + message_;
}

LexivaneError LexivaneError::taskFailed(JQTaskErrorDomainEnum domain, int code, std::string message)
{
  return {Kind::taskFailed, domain, code, std::move(message)};
}

LexivaneError LexivaneError::notSignedIn()
{
  return {Kind::notSignedIn, JQTaskErrorDomainEnum::none, 0, "Not signed in."};
}

LexivaneError LexivaneError::notFound(std::string message)
{
  return {Kind::notFound, JQTaskErrorDomainEnum::none, 0, std::move(message)};
}

LexivaneError LexivaneError::invalidArgument(std::string message)
{
  return {Kind::invalidArgument, JQTaskErrorDomainEnum::none, 0, std::move(message)};
}

LexivaneError LexivaneError::storageFailure(std::string message)
{
  return {Kind::storageFailure, JQTaskErrorDomainEnum::none, 0, std::move(message)};
}

LexivaneError LexivaneError::storageFailure(std::string message, std::string reason)
{
  LexivaneError error{Kind::storageFailure, JQTaskErrorDomainEnum::none, 0, std::move(message)};
  error.reason_ = std::move(reason);
  return error;
}

std::string LexivaneError::localizedDescription() const { return reason_.empty() ? message_ : reason_; }

std::string LexivaneError::debugDescription() const { return debugText_; }

const char* LexivaneError::what() const noexcept { return debugText_.c_str(); }
