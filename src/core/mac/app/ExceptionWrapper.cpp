#include "core/mac/app/ExceptionWrapper.h"

#include "platform/foundation/NSException.h"

bool ExceptionWrapper::catchException(const std::function<void()>& tryBlock, std::optional<NSError>* error)
{
  try {
    tryBlock();
    return true;
  } catch (const NSException& exception) {
    if (error) {
      NSError::UserInfo userInfo = exception.userInfo().value_or(NSError::UserInfo{});
      if (exception.reason() && !userInfo.contains(NSLocalizedFailureReasonErrorKey))
        userInfo.emplace(NSLocalizedFailureReasonErrorKey, *exception.reason());
      error->emplace(exception.name(), 0, std::move(userInfo));
    }
    return false;
  }
}
