#pragma once

#include <cstdint>
#include <string>

// What went wrong in a callback-style operation; noError() when nothing did.
class JQTaskError {
public:
  JQTaskError() = default;
  JQTaskError(std::int32_t code, std::string message, std::string domainName)
      : code_(code), message_(std::move(message)), domainName_(std::move(domainName))
  {
  }

  bool noError() const { return code_ == 0 && message_.empty(); }
  const std::string& getMessage() const { return message_; }
  std::int32_t getErrorCode() const { return code_; }
  const std::string& getErrorDomainName() const { return domainName_; }

private:
  std::int32_t code_ = 0;
  std::string message_;
  std::string domainName_;
};
