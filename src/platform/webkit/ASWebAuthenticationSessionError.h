#pragma once

#include <exception>
#include <string>

// Why a web sign-in session ended without a callback address.
class ASWebAuthenticationSessionError : public std::exception {
public:
  enum class Code { canceledLogin = 1, presentationContextNotProvided = 2, presentationContextInvalid = 3 };

  explicit ASWebAuthenticationSessionError(Code code, std::string message = {});

  Code code() const { return code_; }
  const std::string& localizedDescription() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

private:
  Code code_;
  std::string message_;
};
