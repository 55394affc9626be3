#include "platform/appkit/text/NSLayoutManager.h"

#include "platform/appkit/text/NSTextContainer.h"
#include "platform/appkit/text/NSTextStorage.h"
#include "platform/appkit/text/detail/TextEngine.h"
#include "platform/foundation/FatalError.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr CGFloat unlimited = 1e7;

// Grows a rectangle without dropping zero-wide parts, which NSRect::unionWith skips.
void extend(std::optional<NSRect>& total, const NSRect& rect)
{
  if (!total) {
    total = rect;
    return;
  }
  const CGFloat x0 = std::min(total->minX(), rect.minX()), y0 = std::min(total->minY(), rect.minY());
  const CGFloat x1 = std::max(total->maxX(), rect.maxX()), y1 = std::max(total->maxY(), rect.maxY());
  total = NSRect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

NSLayoutManager::NSLayoutManager() = default;

NSLayoutManager::~NSLayoutManager()
{
  for (const auto& container : textContainers_)
    container->setLayoutManager(nullptr);
}

void NSLayoutManager::setTextStorage(NSTextStorage* storage)
{
  textStorage_ = storage;
  invalidateLayout();
}

void NSLayoutManager::addTextContainer(std::shared_ptr<NSTextContainer> container)
{
  container->setLayoutManager(this);
  textContainers_.push_back(std::move(container));
  invalidateLayout();
}

void NSLayoutManager::textContainerChangedGeometry(NSTextContainer&) { invalidateLayout(); }

void NSLayoutManager::invalidateLayout() { shares_.clear(); }

void NSLayoutManager::layOut()
{
  if (!shares_.empty() || !textStorage_ || textContainers_.empty())
    return;
  const std::size_t length = textStorage_->length();
  std::size_t start = 0;
  for (const auto& container : textContainers_) {
    Share share;
    share.offset = share.end = start;
    if (start < length || (start == 0 && length == 0)) {
      // The rest of the text, from the first character the containers before left.
      NSMutableAttributedString rest(*textStorage_);
      if (start > 0)
        rest.replaceCharacters(NSRange{0, start}, std::string());
      const NSSize size = container->containerSize();
      const CGFloat padding = container->lineFragmentPadding();
      // The engine reads 0 as no limit, so a container too small for anything gets a
      // sliver instead.
      const NSSize limit{size.width >= unlimited ? 0 : std::max<CGFloat>(size.width - 2 * padding, 1e-3),
                         size.height >= unlimited ? 0 : std::max<CGFloat>(size.height, 1e-3)};
      const bool truncating = detail::truncates(container->lineBreakMode());
      const unsigned options =
          NSStringDrawingUsesLineFragmentOrigin | (truncating ? NSStringDrawingTruncatesLastVisibleLine : 0u);
      share.engine = std::make_unique<detail::TextEngine>(
          rest, limit, options, container->maximumNumberOfLines(),
          truncating ? std::optional<NSLineBreakMode>(container->lineBreakMode()) : std::nullopt);
      const int lines = share.engine->lineCount();
      share.end = lines > 0 ? start + share.engine->lineFragment(lines - 1).characters.upperBound() : start;
      start = truncating ? length : share.end;
    }
    shares_.push_back(std::move(share));
  }
}

const NSLayoutManager::Share* NSLayoutManager::shareOf(const NSTextContainer& container)
{
  layOut();
  for (std::size_t i = 0; i < textContainers_.size() && i < shares_.size(); ++i)
    if (textContainers_[i].get() == &container)
      return &shares_[i];
  return nullptr;
}

void NSLayoutManager::ensureLayout(const NSTextContainer&) { layOut(); }

std::size_t NSLayoutManager::numberOfGlyphs() const { return textStorage_ ? textStorage_->length() : 0; }

NSRange NSLayoutManager::glyphRange(const NSTextContainer& forContainer)
{
  const Share* share = shareOf(forContainer);
  if (!share)
    return {numberOfGlyphs(), 0};
  return {share->offset, share->end - share->offset};
}

NSRect NSLayoutManager::usedRect(const NSTextContainer& forContainer)
{
  const Share* share = shareOf(forContainer);
  std::optional<NSRect> used;
  const CGFloat padding = forContainer.lineFragmentPadding();
  for (int i = 0; share && share->engine && i < share->engine->lineCount(); ++i) {
    const auto line = share->engine->lineFragment(i);
    extend(used, {line.textX, line.top, line.textWidth + 2 * padding, line.height});
  }
  return used.value_or(NSZeroRect);
}

NSRect NSLayoutManager::boundingRect(NSRange forGlyphRange, const NSTextContainer& in)
{
  const Share* share = shareOf(in);
  std::optional<NSRect> bounds;
  if (!share || !share->engine)
    return NSZeroRect;
  // The range as the container's engine counts, from its share's start.
  const std::size_t from = std::max(forGlyphRange.location, share->offset);
  const std::size_t to = std::min(forGlyphRange.upperBound(), share->end);
  if (from >= to)
    return NSZeroRect;
  const NSRange local{from - share->offset, to - from};
  const detail::TextEngine& laidOut = *share->engine;
  for (int i = 0; i < laidOut.lineCount(); ++i) {
    const auto line = laidOut.lineFragment(i);
    if (local.location >= line.characters.upperBound() || local.upperBound() <= line.characters.location)
      continue;
    const auto [left, right] = laidOut.horizontalExtent(i, local);
    extend(bounds, {in.lineFragmentPadding() + left, line.top, right - left, line.height});
  }
  return bounds.value_or(NSZeroRect);
}

std::optional<NSLayoutManager::Place> NSLayoutManager::placeOf(std::size_t glyph)
{
  layOut();
  for (std::size_t c = 0; c < shares_.size(); ++c) {
    const Share& share = shares_[c];
    if (!share.engine || glyph < share.offset || glyph >= share.end)
      continue;
    for (int i = 0; i < share.engine->lineCount(); ++i) {
      const NSRange characters = share.engine->lineFragment(i).characters;
      if (glyph - share.offset >= characters.location && glyph - share.offset < characters.upperBound())
        return Place{c, i};
    }
  }
  return std::nullopt;
}

NSRect NSLayoutManager::lineFragmentRect(std::size_t forGlyphAt, NSRange* effectiveRange)
{
  if (forGlyphAt >= numberOfGlyphs())
    fatalError("NSLayoutManager: glyph " + std::to_string(forGlyphAt) + " of " + std::to_string(numberOfGlyphs()));
  const auto place = placeOf(forGlyphAt);
  if (!place) {
    if (effectiveRange)
      *effectiveRange = {NSNotFound, 0};
    return NSZeroRect;
  }
  const Share& share = shares_[place->container];
  const auto fragment = share.engine->lineFragment(place->line);
  if (effectiveRange)
    *effectiveRange = {fragment.characters.location + share.offset, fragment.characters.length};
  return {0, fragment.top, textContainers_[place->container]->containerSize().width, fragment.height};
}

NSTextContainer* NSLayoutManager::textContainer(std::size_t forGlyphAt, NSRange* effectiveRange)
{
  const auto place = placeOf(forGlyphAt);
  if (!place) {
    if (effectiveRange)
      *effectiveRange = {NSNotFound, 0};
    return nullptr;
  }
  const Share& share = shares_[place->container];
  if (effectiveRange)
    *effectiveRange = {share.offset, share.end - share.offset};
  return textContainers_[place->container].get();
}

CGFloat NSLayoutManager::defaultLineHeight(const NSFont& forFont) const
{
  return detail::TextEngine::lineHeight(forFont);
}
