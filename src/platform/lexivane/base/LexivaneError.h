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
  // `reason` says in one sentence, for the person, why the data could not be kept ("The
  // disk is full."); see StorageReason.
  static LexivaneError storageFailure(std::string message, std::string reason);

  Kind kind() const { return kind_; }
  // Meaningful for taskFailed only; none and 0 otherwise.
  JQTaskErrorDomainEnum domain() const { return domain_; }
  int code() const { return code_; }
  const std::string& message() const { return message_; }
  // Why a storage failure happened, for the person; empty when unknown.
  const std::string& reason() const { return reason_; }

  // The reason where there is one, else the message.
  std::string localizedDescription() const;
  std::string debugDescription() const;
  const char* what() const noexcept override;

private:
  LexivaneError(Kind kind, JQTaskErrorDomainEnum domain, int code, std::string message);

  Kind kind_;
  JQTaskErrorDomainEnum domain_;
  int code_;
  std::string message_;
  std::string reason_;
  std::string debugText_;
};
