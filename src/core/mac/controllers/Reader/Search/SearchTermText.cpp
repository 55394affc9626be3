#include "core/mac/controllers/Reader/Search/SearchTermText.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSAttributedStringSearch.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The tail of the text before a match that is measured first, in bytes.
constexpr std::size_t tailBytes = 64;

std::vector<std::string> words(const std::string& text)
{
  std::vector<std::string> list;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find(' ', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > start)
      list.push_back(text.substr(start, stop - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return list;
}

template <class T>
bool sameObject(const std::any& a, const std::any& b)
{
  const auto* x = std::any_cast<std::shared_ptr<T>>(&a);
  const auto* y = std::any_cast<std::shared_ptr<T>>(&b);
  if (!x || !y)
    return !x && !y && a.has_value() == b.has_value();
  return *x == *y;
}

} // namespace

NSAttributedString searchTermText(const std::string& term, const std::string& text, const std::shared_ptr<NSFont>& font,
                                  const std::shared_ptr<NSColor>& textColor, const std::shared_ptr<NSFont>& termFont,
                                  const std::shared_ptr<NSColor>& termColor)
{
  NSMutableAttributedString result(styled(text, font, textColor));
  std::size_t from = 0;
  while (from < result.length()) {
    const NSRange found = rangeOf(result, term, from);
    if (found.location == NSNotFound || found.length == 0)
      break;
    result.addAttributes({{NSAttributedString::Key::font, termFont}, {NSAttributedString::Key::foregroundColor, termColor}},
                         found);
    from = found.location + found.length;
  }
  return result;
}

NSAttributedString searchTermExcerpt(const std::string& term, const std::string& text, CGFloat maxLines,
                                     const std::shared_ptr<NSFont>& font, CGFloat width,
                                     const std::shared_ptr<NSColor>& textColor, const std::shared_ptr<NSFont>& termFont,
                                     const std::shared_ptr<NSColor>& termColor)
{
  const auto plain = [&](const std::string& s) { return styled(s, font, paletteBrightText()); };
  const auto lines = [&](const std::string& s) { return CGFloat(numberOfLines(plain(s), width)); };
  const auto whole = [&] { return searchTermText(term, text, font, textColor, termFont, termColor); };
  if (width <= 0)
    return plain(text);
  if (lines(text) <= maxLines)
    return whole();
  const NSRange found = rangeOf(plain(text), term, 0);
  if (found.location == NSNotFound || found.length == 0)
    return whole();
  const std::string before = text.substr(0, found.location);
  const std::string match = text.substr(found.location, found.length);
  const std::string after = text.substr(found.location + found.length);
  // Only whether the text before the match is wider than half the width counts. A tail
  // of it starting after a space, wider by a margin, settles that without laying out all
  // of it: the words in front only add width, and the kerning where the tail starts moves
  // it by far less than the margin.
  CGFloat beforeWidth = 0;
  std::size_t measuredBytes = 0;
  const CGFloat margin = std::max<CGFloat>(font ? font->pointSize() : 0, 13);
  if (const std::size_t space = before.size() > tailBytes ? before.find(' ', before.size() - tailBytes)
                                                          : std::string::npos;
      space != std::string::npos && space + 1 < before.size()) {
    const std::string tail = before.substr(space + 1);
    if (const CGFloat tailWidth = plain(tail).size().width; tailWidth > width / 2 + margin) {
      beforeWidth = tailWidth;
      measuredBytes = tail.size();
    }
  }
  if (measuredBytes == 0) {
    beforeWidth = plain(before).size().width;
    measuredBytes = before.size();
  }
  if (beforeWidth <= width / 2)
    return whole();

  const auto beforeWords = words(before);
  const auto afterWords = words(after);
  const std::size_t count = beforeWords.size();
  const bool gluedBefore = before.empty() || before.back() != ' ';
  const bool gluedAfter = after.empty() || after.front() != ' ';

  // The match widened by `taken` words on each side (fewer after, once they run out).
  const auto grown = [&](std::size_t taken) {
    std::string text = match;
    for (std::size_t i = 0; i < taken; ++i)
      text = beforeWords[count - 1 - i] + (i == 0 && gluedBefore ? "" : " ") + text;
    for (std::size_t i = 0; i < std::min(taken, afterWords.size()); ++i)
      text += (i == 0 && gluedAfter ? "" : " ") + afterWords[i];
    return text;
  };
  const auto overflows = [&](std::size_t taken) {
    const std::string suffix = taken <= afterWords.size() ? "..." : "";
    return lines("..." + grown(taken) + suffix) > maxLines;
  };
  // Where the lines are likely to run out, from the measured text's width per byte and
  // the lines' room, a little of which wrapping leaves empty.
  std::vector<std::size_t> grownBytes{match.size()};
  for (std::size_t i = 0; i + 2 <= count; ++i) {
    std::size_t bytes = grownBytes.back() + beforeWords[count - 1 - i].size() + (i == 0 && gluedBefore ? 0 : 1);
    if (i < afterWords.size())
      bytes += afterWords[i].size() + (i == 0 && gluedAfter ? 0 : 1);
    grownBytes.push_back(bytes);
  }
  const CGFloat perByte = measuredBytes > 0 ? beforeWidth / CGFloat(measuredBytes) : 0;
  const auto likelyFirst = [&](std::size_t low, std::size_t high) {
    const CGFloat room = maxLines * width * 0.92;
    for (std::size_t taken = low; taken < high; ++taken)
      if (CGFloat(grownBytes[taken] + (taken <= afterWords.size() ? 6 : 3)) * perByte > room)
        return taken;
    return high;
  };
  // The first widening, from one word up to all but one before the match, that needs
  // more than the lines is kept; with none, the last of them. Each widening only adds
  // words, so it needs at least the lines of the one before, except where the closing
  // "..." goes: the widenings on either side of that are searched apart. A measurement
  // lays the whole text out, so each search starts at the likely widening and gallops
  // away from it until the answer is bracketed, then halves.
  const auto firstOverflowing = [&](std::size_t low, std::size_t high) -> std::optional<std::size_t> {
    if (low > high)
      return std::nullopt;
    const std::size_t guess = likelyFirst(low, high);
    std::size_t from = low, to = guess;
    if (overflows(guess)) {
      for (std::size_t step = 1; to > low; step *= 2) {
        const std::size_t probe = to - std::min(step, to - low);
        if (!overflows(probe)) {
          from = probe + 1;
          break;
        }
        to = probe;
      }
    } else {
      for (std::size_t step = 1;; step *= 2) {
        if (to == high)
          return std::nullopt;
        const std::size_t probe = to + std::min(step, high - to);
        from = to + 1;
        to = probe;
        if (overflows(probe))
          break;
      }
    }
    // overflows(to) holds, and from is low or follows a widening that fits.
    while (from < to) {
      const std::size_t middle = from + (to - from) / 2;
      if (overflows(middle))
        to = middle;
      else
        from = middle + 1;
    }
    return from;
  };
  std::size_t keptBefore = 0;
  if (lines(match) <= maxLines && count >= 2) {
    const std::size_t last = count - 2;
    const std::size_t withSuffix = std::min(afterWords.size(), last);
    auto overflowing = firstOverflowing(1, withSuffix);
    if (!overflowing)
      overflowing = firstOverflowing(afterWords.size() + 1, last);
    keptBefore = overflowing.value_or(last);
  }
  const std::string kept = grown(keptBefore);
  const std::size_t keptAfter = std::min(keptBefore, afterWords.size());

  std::string assembled = keptBefore < count ? "..." : "";
  assembled += kept;
  const bool afterStartsGlued = after.empty() || after.front() != ' ';
  for (std::size_t i = keptAfter; i < afterWords.size(); ++i)
    assembled += (i == 0 && afterStartsGlued ? "" : " ") + afterWords[i];
  return searchTermText(term, assembled, font, textColor, termFont, termColor);
}

bool sameStyledText(const NSAttributedString& a, const NSAttributedString& b)
{
  if (a.string() != b.string() || a.runs().size() != b.runs().size())
    return false;
  for (std::size_t i = 0; i < a.runs().size(); ++i) {
    const auto& x = a.runs()[i];
    const auto& y = b.runs()[i];
    if (x.length != y.length || x.attributes.size() != y.attributes.size())
      return false;
    for (const auto& [key, value] : x.attributes) {
      const auto other = y.attributes.find(key);
      if (other == y.attributes.end())
        return false;
      if (key == NSAttributedString::Key::font ? !sameObject<NSFont>(value, other->second)
          : key == NSAttributedString::Key::foregroundColor ? !sameObject<NSColor>(value, other->second)
                                                             : false)
        return false;
    }
  }
  return true;
}
