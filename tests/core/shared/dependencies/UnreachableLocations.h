#pragma once

#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/demo/DemoRemoteService.h"

#include <map>
#include <memory>
#include <string>

// The demo service, except that asking it for its locations fails as an unreachable
// service would.
class UnreachableLocations : public DemoRemoteService {
public:
  static LexivaneError failure()
  {
    return LexivaneError::taskFailed(JQTaskErrorDomainEnum::service, 503, "The locations service is unavailable");
  }

  static Factory factory(std::string directory)
  {
    return [directory](const Context& context) -> std::shared_ptr<RemoteService> {
      return std::make_shared<UnreachableLocations>(directory, context);
    };
  }

  using DemoRemoteService::DemoRemoteService;

  std::map<std::string, std::string> locations() const override { throw failure(); }
};
