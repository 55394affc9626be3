#include "platform/appkit/layers/CIFilter.h"

void CIFilter::setDefaults()
{
  values_.clear();
  if (name_ == "CIGaussianBlur")
    values_[kCIInputRadiusKey] = 10.0;
}

std::any CIFilter::value(const std::string& key) const
{
  auto found = values_.find(key);
  return found == values_.end() ? std::any() : found->second;
}
