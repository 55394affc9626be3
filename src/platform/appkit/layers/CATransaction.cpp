#include "platform/appkit/layers/CATransaction.h"

#include "platform/foundation/TestHooks.h"

#include <vector>

namespace {
std::vector<bool>& stack()
{
  static auto& frames = TestHooks::clearedBeforeEachTest(*new std::vector<bool>);
  return frames;
}
} // namespace

void CATransaction::begin() { stack().push_back(false); }

void CATransaction::commit()
{
  if (!stack().empty())
    stack().pop_back();
}

void CATransaction::setDisableActions(bool disable)
{
  if (!stack().empty())
    stack().back() = disable;
}

bool CATransaction::disableActions() { return !stack().empty() && stack().back(); }

int CATransaction::depth() { return int(stack().size()); }
