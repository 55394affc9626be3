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

bool truncates(NSLineBreakMode mode)
{
  return mode == NSLineBreakMode::byTruncatingHead || mode == NSLineBreakMode::byTruncatingTail ||
         mode == NSLineBreakMode::byTruncatingMiddle;
}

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

void NSLayoutManager::invalidateLayout() { engine_.reset(); }

const detail::TextEngine* NSLayoutManager::engine()
{
  if (engine_ || !textStorage_ || textContainers_.empty())
    return engine_.get();
  const NSTextContainer& container = *textContainers_.front();
  const NSSize size = container.containerSize();
  const CGFloat padding = container.lineFragmentPadding();
  // The engine reads 0 as no limit, so a container too small for anything gets a
  // sliver instead.
  const NSSize limit{size.width >= unlimited ? 0 : std::max<CGFloat>(size.width - 2 * padding, 1e-3),
                     size.height >= unlimited ? 0 : std::max<CGFloat>(size.height, 1e-3)};
  const bool truncating = truncates(container.lineBreakMode());
  const unsigned options =
      NSStringDrawingUsesLineFragmentOrigin | (truncating ? NSStringDrawingTruncatesLastVisibleLine : 0u);
  engine_ = std::make_unique<detail::TextEngine>(
      *textStorage_, limit, options, container.maximumNumberOfLines(),
      truncating ? std::optional<NSLineBreakMode>(container.lineBreakMode()) : std::nullopt);
  return engine_.get();
}

const detail::TextEngine* NSLayoutManager::engineFor(const NSTextContainer& container)
{
  if (textContainers_.empty() || textContainers_.front().get() != &container)
    return nullptr;
  return engine();
}

void NSLayoutManager::ensureLayout(const NSTextContainer& forContainer) { engineFor(forContainer); }

std::size_t NSLayoutManager::numberOfGlyphs() const { return textStorage_ ? textStorage_->length() : 0; }

NSRange NSLayoutManager::glyphRange(const NSTextContainer& forContainer)
{
  const detail::TextEngine* laidOut = engine();
  const std::size_t end =
      laidOut && laidOut->lineCount() > 0 ? laidOut->lineFragment(laidOut->lineCount() - 1).characters.upperBound() : 0;
  return engineFor(forContainer) ? NSRange{0, end} : NSRange{end, 0};
}

NSRect NSLayoutManager::usedRect(const NSTextContainer& forContainer)
{
  const detail::TextEngine* laidOut = engineFor(forContainer);
  std::optional<NSRect> used;
  const CGFloat padding = forContainer.lineFragmentPadding();
  for (int i = 0; laidOut && i < laidOut->lineCount(); ++i) {
    const auto line = laidOut->lineFragment(i);
    extend(used, {line.textX, line.top, line.textWidth + 2 * padding, line.height});
  }
  return used.value_or(NSZeroRect);
}

NSRect NSLayoutManager::boundingRect(NSRange forGlyphRange, const NSTextContainer& in)
{
  const detail::TextEngine* laidOut = engineFor(in);
  std::optional<NSRect> bounds;
  for (int i = 0; laidOut && i < laidOut->lineCount(); ++i) {
    const auto line = laidOut->lineFragment(i);
    if (forGlyphRange.location >= line.characters.upperBound() || forGlyphRange.upperBound() <= line.characters.location)
      continue;
    const auto [from, to] = laidOut->horizontalExtent(i, forGlyphRange);
    extend(bounds, {in.lineFragmentPadding() + from, line.top, to - from, line.height});
  }
  return bounds.value_or(NSZeroRect);
}

int NSLayoutManager::lineOf(std::size_t glyph)
{
  const detail::TextEngine* laidOut = engine();
  for (int i = 0; laidOut && i < laidOut->lineCount(); ++i) {
    const NSRange characters = laidOut->lineFragment(i).characters;
    if (glyph >= characters.location && glyph < characters.upperBound())
      return i;
  }
  return -1;
}

NSRect NSLayoutManager::lineFragmentRect(std::size_t forGlyphAt, NSRange* effectiveRange)
{
  if (forGlyphAt >= numberOfGlyphs())
    fatalError("NSLayoutManager: glyph " + std::to_string(forGlyphAt) + " of " + std::to_string(numberOfGlyphs()));
  const int line = lineOf(forGlyphAt);
  if (line < 0) {
    if (effectiveRange)
      *effectiveRange = {NSNotFound, 0};
    return NSZeroRect;
  }
  const auto fragment = engine_->lineFragment(line);
  if (effectiveRange)
    *effectiveRange = fragment.characters;
  return {0, fragment.top, textContainers_.front()->containerSize().width, fragment.height};
}

CGFloat NSLayoutManager::defaultLineHeight(const NSFont& forFont) const
{
  return detail::TextEngine::lineHeight(forFont);
}
