#include "core/mac/ui/images/ImageCacheItem.h"

#include "platform/appkit/graphics/NSImage.h"

std::size_t ImageCacheItem::Hash::operator()(const ImageCacheItem& item) const
{
  const std::size_t imageHash = item.image ? std::hash<std::uint64_t>{}(item.image->cacheKey()) : 0;
  return imageHash ^ (std::hash<std::string>{}(item.color) + 0x9e3779b97f4a7c15ull + (imageHash << 6) + (imageHash >> 2));
}
