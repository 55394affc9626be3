#include "core/mac/controllers/Reader/Search/SearchTermText.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSAttributedStringSearch.h"

#include <vector>

namespace {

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
  if (plain(before).size().width <= width / 2)
    return whole();

  const auto beforeWords = words(before);
  const auto afterWords = words(after);
  const std::size_t count = beforeWords.size();
  bool gluedBefore = before.empty() || before.back() != ' ';
  bool gluedAfter = after.empty() || after.front() != ' ';

  std::string kept = match;
  std::size_t keptBefore = 0;
  std::size_t keptAfter = 0;
  if (lines(match) <= maxLines) {
    std::string grown = match;
    std::size_t taken = 0;
    std::size_t appended = 0;
    // What the previous pass remembered: the matched text before the first pass.
    std::string previous = match;
    std::size_t previousBefore = 0;
    std::size_t previousAfter = 0;
    std::string candidate = match;
    while (true) {
      if (count - taken < 2) {
        kept = previous;
        keptBefore = previousBefore;
        keptAfter = previousAfter;
        break;
      }
      const CGFloat measured = lines(candidate);
      previous = grown;
      previousBefore = taken;
      previousAfter = appended;
      grown = beforeWords[count - 1 - taken] + (gluedBefore ? "" : " ") + grown;
      gluedBefore = false;
      ++taken;
      std::string suffix;
      if (appended < afterWords.size()) {
        grown += (gluedAfter ? "" : " ") + afterWords[appended];
        gluedAfter = false;
        ++appended;
        suffix = "...";
      }
      candidate = "..." + grown + suffix;
      if (measured > maxLines) {
        kept = previous;
        keptBefore = previousBefore;
        keptAfter = previousAfter;
        break;
      }
    }
  }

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
