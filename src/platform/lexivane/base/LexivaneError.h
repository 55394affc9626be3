#pragma once

#include "platform/lexivane/base/JQTaskErrorDomainEnum.h"

#include <exception>
#include <string>

// The error every throwing member of the reading framework raises.
class LexivaneError : public std::exception {
public:
  enum class Kind { taskFailed, notSignedIn, notFound, invalidArgument, storageFailure };

  static LexivaneError taskFailed(JQTaskErrorDomainEnum domain, int code, std::string message);
  static LexivaneError notSignedIn();
  static LexivaneError notFound(std::string message);
  static LexivaneError invalidArgument(std::string message);
  static LexivaneError storageFailure(std::string message);

  Kind kind() const { return kind_; }
  // Meaningful for taskFailed only; none and 0 otherwise.
  JQTaskErrorDomainEnum domain() const { return domain_; }
  int code() const { return code_; }
  const std::string& message() const { return message_; }

  std::string localizedDescription() const;
  std::string debugDescription() const;
  const char* what() const noexcept override;

private:
  LexivaneError(Kind kind, JQTaskErrorDomainEnum domain, int code, std::string message);

  Kind kind_;
  JQTaskErrorDomainEnum domain_;
  int code_;
  std::string message_;
  std::string debugText_;
};
