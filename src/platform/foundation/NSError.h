#pragma once

#include "platform/foundation/DefaultsValue.h"

#include <exception>
#include <optional>
#include <string>

// Keys of an error's user info.
inline constexpr const char* NSLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* NSLocalizedFailureReasonErrorKey = "NSLocalizedFailureReason";
inline constexpr const char* NSUnderlyingErrorKey = "NSUnderlyingError";
inline constexpr const char* NSFilePathErrorKey = "NSFilePath";

// A failure reported by a platform service: a domain, a code within it and a user
// info dictionary. Thrown where an operation throws, passed where a callback reports.
class NSError : public std::exception {
public:
  using UserInfo = DefaultsValue::Dictionary;

  // The text goes into the user info under NSLocalizedDescriptionKey.
  NSError(std::string domain, long code, std::string localizedDescription);
  NSError(std::string domain, long code, UserInfo userInfo);
  // A description that the domain itself provides (as for file errors), kept out of
  // the user info.
  NSError(std::string domain, long code, std::string localizedDescription, UserInfo userInfo);

  const std::string& domain() const { return domain_; }
  long code() const { return code_; }
  const UserInfo& userInfo() const { return userInfo_; }

  // The domain's description, else the text under NSLocalizedDescriptionKey; without
  // either, "The operation couldn’t be completed." followed by the failure reason, or
  // by "(<domain> error <code>.)".
  const std::string& localizedDescription() const { return description_; }
  // The text under NSLocalizedFailureReasonErrorKey.
  std::optional<std::string> localizedFailureReason() const;

  // The form for logs, with everything the error carries:
  //   Error Domain=<domain> Code=<code> "<localized description>" UserInfo={<key>=<value>, ...}
  // (no UserInfo part when it is empty; keys in byte order).
  std::string description() const;
  std::string debugDescription() const { return description(); }

  const char* what() const noexcept override { return description_.c_str(); }

  bool operator==(const NSError& other) const { return domain_ == other.domain_ && code_ == other.code_; }

private:
  std::string domain_;
  long code_;
  UserInfo userInfo_;
  std::string description_;
};

// Loading failures, with the codes callers compare against.
inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
enum : long {
  NSURLErrorCancelled = -999,
  NSURLErrorBadURL = -1000,
  NSURLErrorTimedOut = -1001,
  NSURLErrorUnsupportedURL = -1002,
  NSURLErrorCannotFindHost = -1003,
  NSURLErrorCannotConnectToHost = -1004,
  NSURLErrorNetworkConnectionLost = -1005,
  NSURLErrorHTTPTooManyRedirects = -1007,
  NSURLErrorNotConnectedToInternet = -1009,
  NSURLErrorBadServerResponse = -1011,
  NSURLErrorAppTransportSecurityRequiresSecureConnection = -1022,
  NSURLErrorFileDoesNotExist = -1100,
  NSURLErrorNoPermissionsToReadFile = -1102,
  NSURLErrorDataLengthExceedsMaximum = -1103,
  NSURLErrorSecureConnectionFailed = -1200,
};

// File-system failures (FileManager), with the underlying system error under
// NSUnderlyingErrorKey in the NSPOSIXErrorDomain.
inline constexpr const char* NSCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr const char* NSPOSIXErrorDomain = "NSPOSIXErrorDomain";
enum : long {
  NSFileNoSuchFileError = 4,
  NSFileReadUnknownError = 256,
  NSFileReadNoPermissionError = 257,
  NSFileReadNoSuchFileError = 260,
  NSFileWriteUnknownError = 512,
  NSFileWriteNoPermissionError = 513,
  NSFileWriteFileExistsError = 516,
  NSFileWriteUnsupportedSchemeError = 518,
  NSFileWriteOutOfSpaceError = 640,
};
