#include "platform/lexivane/base/JQObserverConnection.h"

#include <utility>

JQObserverConnection::JQObserverConnection(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

JQObserverConnection::~JQObserverConnection()
{
  closeConnection();
}

void JQObserverConnection::closeConnection()
{
  if (auto close = std::exchange(onClose_, nullptr))
    close();
}
