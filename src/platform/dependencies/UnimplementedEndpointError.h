#pragma once

#include <stdexcept>
#include <string>

// What an asynchronous endpoint without an implementation fails with after its report.
class UnimplementedEndpointError : public std::runtime_error {
public:
  explicit UnimplementedEndpointError(std::string endpoint);

  // The endpoint's own name, without its client ("getLocations").
  const std::string& endpoint() const { return endpoint_; }

private:
  std::string endpoint_;
};
