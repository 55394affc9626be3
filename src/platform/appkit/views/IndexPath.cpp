#include "platform/appkit/views/IndexPath.h"

#include "platform/foundation/FatalError.h"

std::size_t IndexPath::at(std::size_t position) const
{
  if (position >= indexes_.size())
    fatalError("IndexPath: position " + std::to_string(position) + " out of a path of " +
               std::to_string(indexes_.size()));
  return indexes_[position];
}
