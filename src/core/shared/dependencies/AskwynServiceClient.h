#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/base/JQBrandKeyEnum.h"

#include <functional>
#include <memory>

class AskwynService;

// Whether the study-question feature is on for the edition's brand. The live value asks
// the study-question service of the session's signed-in user at every call and passes
// its answer or error on unchanged; without a user or a service the answer is false and
// nothing is asked. Main thread.
struct AskwynServiceClient {
  std::function<Task<bool>(JQBrandKeyEnum)> isAskwynEnabled =
      unimplemented<Task<bool>(JQBrandKeyEnum)>(DECLARATION("AskwynServiceClient.isAskwynEnabled"));
};

class DependencyValues;
const AskwynServiceClient& askwynService(const DependencyValues& values);
void setAskwynService(DependencyValues& values, AskwynServiceClient client);

// The live value's forwarding over another look-up of the signed-in user's service (the
// live value looks in Lexivane's shared session); for tests with a service of their own.
AskwynServiceClient askwynServiceClientAsking(std::function<std::shared_ptr<AskwynService>()> signedInUsersService);

// Tests and previews get the all-default client, which reports its use and fails.
template <>
struct DependencyKey<AskwynServiceClient> {
  static AskwynServiceClient liveValue();
  static AskwynServiceClient testValue() { return AskwynServiceClient(); }
  static AskwynServiceClient previewValue() { return AskwynServiceClient(); }
};
