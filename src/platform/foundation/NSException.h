#pragma once

#include "platform/foundation/DefaultsValue.h"

#include <exception>
#include <optional>
#include <string>

// An exception of the UI runtime: a name, an optional reason and an optional user
// info. Raised with `throw`; a caller that must not fail turns it into an NSError.
class NSException : public std::exception {
public:
  using UserInfo = DefaultsValue::Dictionary;

  NSException(std::string name, std::optional<std::string> reason,
              std::optional<UserInfo> userInfo = std::nullopt);

  const std::string& name() const { return name_; }
  const std::optional<std::string>& reason() const { return reason_; }
  // None when the exception was raised without one (not the same as an empty one).
  const std::optional<UserInfo>& userInfo() const { return userInfo_; }

  // The reason, or the name when there is none.
  const char* what() const noexcept override { return reason_ ? reason_->c_str() : name_.c_str(); }

private:
  std::string name_;
  std::optional<std::string> reason_;
  std::optional<UserInfo> userInfo_;
};

inline constexpr const char* NSGenericException = "NSGenericException";
inline constexpr const char* NSInternalInconsistencyException = "NSInternalInconsistencyException";
inline constexpr const char* NSInvalidArgumentException = "NSInvalidArgumentException";
