#include "platform/lexivane/content/BookImages.h"

#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterBuilder.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

struct InlineSvg {
  std::int32_t spine = 0;
  std::size_t number = 0;
};

std::optional<std::int64_t> number(std::string_view text)
{
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0)
    return std::nullopt;
  return value;
}

// Only the exact form the chapters hand out: "inline-svg/3/1.svg", never "03" or "+3".
std::optional<InlineSvg> inlineSvg(const std::string& path)
{
  constexpr std::string_view prefix = "inline-svg/";
  constexpr std::string_view suffix = ".svg";
  if (!path.starts_with(prefix) || !path.ends_with(suffix))
    return std::nullopt;
  const std::string_view middle(path.data() + prefix.size(), path.size() - prefix.size() - suffix.size());
  const auto slash = middle.find('/');
  if (slash == std::string_view::npos)
    return std::nullopt;
  const auto spine = number(middle.substr(0, slash));
  const auto n = number(middle.substr(slash + 1));
  if (!spine || !n || *n < 1 || *spine > INT32_MAX)
    return std::nullopt;
  InlineSvg svg{static_cast<std::int32_t>(*spine), static_cast<std::size_t>(*n)};
  if (ChapterBuilder::inlineSvgPath(svg.spine, svg.number) != path)
    return std::nullopt;
  return svg;
}

LexivaneError notServed(const std::string& path, const std::string& bookId)
{
  return LexivaneError::invalidArgument("\"" + path + "\" is not an image of the book " + bookId + ".");
}

} // namespace

namespace BookImages {

bool isInlineSvgPath(const std::string& path)
{
  return inlineSvg(path).has_value();
}

std::vector<std::uint8_t> bytes(ZipContainer& container, std::vector<std::string>& manifest, const BookText* text,
                                const std::string& path, const std::string& bookId)
{
  if (const auto svg = inlineSvg(path)) {
    const auto* chapter = text ? text->chapter(svg->spine) : nullptr;
    if (!chapter || svg->number > chapter->inlineSvgs.size())
      throw notServed(path, bookId);
    const auto& markup = chapter->inlineSvgs[svg->number - 1];
    return {markup.begin(), markup.end()};
  }
  try {
    if (manifest.empty())
      manifest = PackageReader::manifestPaths(container);
    if (!std::ranges::binary_search(manifest, path))
      throw notServed(path, bookId);
    const auto read = container.read(path);
    return {read.begin(), read.end()};
  } catch (const ZipContainer::Damaged& damaged) {
    throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::content, 422,
                                    "The book " + bookId + " cannot be read: " + damaged.what());
  }
}

std::shared_ptr<JQImage> load(ZipContainer& container, std::vector<std::string>& manifest, const BookText* text,
                              const std::string& path, const std::string& bookId, std::int32_t longSide)
{
  return JQImage::decode(bytes(container, manifest, text, path, bookId), longSide);
}

} // namespace BookImages
