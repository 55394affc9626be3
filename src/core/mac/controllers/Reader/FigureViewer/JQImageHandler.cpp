#include "core/mac/controllers/Reader/FigureViewer/JQImageHandler.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/webkit/SVGRenderer.h"

#include <list>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Drawn vector figures by their source bytes, the most recently used first.
class SvgImageCache {
public:
  std::shared_ptr<NSImage> find(const Data& key)
  {
    const auto found = index_.find(view(key));
    if (found == index_.end())
      return nullptr;
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->second;
  }

  void store(const Data& key, std::shared_ptr<NSImage> image)
  {
    if (const auto found = index_.find(view(key)); found != index_.end()) {
      found->second->second = std::move(image);
      entries_.splice(entries_.begin(), entries_, found->second);
      return;
    }
    entries_.emplace_front(key, std::move(image));
    index_.emplace(view(entries_.front().first), entries_.begin());
    if (entries_.size() > JQImageHandler::svgCacheCapacity) {
      index_.erase(view(entries_.back().first));
      entries_.pop_back();
    }
  }

  std::size_t size() const { return entries_.size(); }

private:
  using Entries = std::list<std::pair<Data, std::shared_ptr<NSImage>>>;
  static std::string_view view(const Data& bytes)
  {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }

  Entries entries_;
  // Keys view the bytes held in `entries_`.
  std::unordered_map<std::string_view, Entries::iterator> index_;
};

SvgImageCache& svgImageCache()
{
  static auto& cache = TestHooks::clearedBeforeEachTest(*new SvgImageCache);
  return cache;
}

std::shared_ptr<NSImage> placeholder()
{
  return NSImage::imageNamed("missing_image");
}

bool isUtf8(const Data& bytes)
{
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = bytes[i];
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > bytes.size() || (length == 2 && lead < 0xC2) || lead > 0xF4)
      return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((bytes[i + k] & 0xC0) != 0x80)
        return false;
    if (length == 3 && ((lead == 0xE0 && bytes[i + 1] < 0xA0) || (lead == 0xED && bytes[i + 1] >= 0xA0)))
      return false;
    if (length == 4 && ((lead == 0xF0 && bytes[i + 1] < 0x90) || (lead == 0xF4 && bytes[i + 1] >= 0x90)))
      return false;
    i += length;
  }
  return true;
}

} // namespace

std::size_t JQImageHandler::svgCacheCount()
{
  return svgImageCache().size();
}

Task<std::shared_ptr<NSImage>> JQImageHandler::makeImage(std::shared_ptr<JQImage> image)
{
  assertMainThread("JQImageHandler.makeImage");
  if (!image)
    co_return placeholder();
  if (auto raster = NSImage::initWithData(image->getPNGData()))
    co_return raster;
  if (!image->isSvg())
    co_return placeholder();
  auto drawn = vectorImage(image->getFallbackImageData());
  co_return drawn ? drawn : placeholder();
}

std::shared_ptr<NSImage> JQImageHandler::vectorImage(const Data& fallback)
{
  buttonFallbackData = fallback;
  auto& cache = svgImageCache();
  if (auto cached = cache.find(fallback))
    return cached;
  // Only raster bytes are decoded directly: markup is drawn by the renderer alone.
  if (!SVGRenderer::isSvg(fallback))
    if (auto decoded = NSImage::initWithData(fallback)) {
      cache.store(fallback, decoded);
      return decoded;
    }
  if (!isUtf8(fallback))
    return nullptr;
  auto drawn = renderSVG(std::string(fallback.begin(), fallback.end()));
  if (drawn)
    cache.store(fallback, drawn);
  return drawn;
}

std::shared_ptr<NSImage> JQImageHandler::renderSVG(const std::string& markup)
{
  svgSizeFromViewBox(markup);
  return SVGRenderer::render(Data(markup.begin(), markup.end()), svgSize);
}

void JQImageHandler::svgSizeFromViewBox(const std::string& markup)
{
  svgSize = {1000, 1000};
  constexpr std::string_view attribute = "viewBox=\"";
  const auto start = markup.find(attribute);
  if (start == std::string::npos)
    return;
  const auto from = start + attribute.size();
  const auto end = markup.find('"', from);
  if (end == std::string::npos)
    return;
  svgSize = SVGRenderer::sizeFromViewBox(std::string_view(markup).substr(from, end - from));
}
