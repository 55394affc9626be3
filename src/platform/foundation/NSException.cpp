#include "platform/foundation/NSException.h"

NSException::NSException(std::string name, std::optional<std::string> reason, std::optional<UserInfo> userInfo)
    : name_(std::move(name)), reason_(std::move(reason)), userInfo_(std::move(userInfo))
{
}
