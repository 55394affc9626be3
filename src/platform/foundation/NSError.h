#pragma once

#include <exception>
#include <string>

// A failure reported by a platform service: a domain, a code within it and a text
// for the user. Thrown where an operation throws, passed where a callback reports.
class NSError : public std::exception {
public:
  NSError(std::string domain, long code, std::string localizedDescription);

  const std::string& domain() const { return domain_; }
  long code() const { return code_; }
  const std::string& localizedDescription() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

  bool operator==(const NSError& other) const { return domain_ == other.domain_ && code_ == other.code_; }

private:
  std::string domain_;
  long code_;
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
