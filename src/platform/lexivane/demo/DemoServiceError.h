#pragma once

#include <stdexcept>
#include <string>

// A demo service description that cannot be used. `field()` names the offending value
// the way a reader of service.json finds it ("accounts[1].books[0].id"); it is empty
// when the file as a whole cannot be read.
class DemoServiceError : public std::runtime_error {
public:
  DemoServiceError(std::string field, const std::string& problem);

  const std::string& field() const noexcept;

private:
  std::string field_;
};
