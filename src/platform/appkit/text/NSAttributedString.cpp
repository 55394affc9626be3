#include "platform/appkit/text/NSAttributedString.h"

#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/text/detail/TextEngine.h"
#include "platform/appkit/text/detail/Utf8Ranges.h"
#include "platform/foundation/FatalError.h"

#include <QString>

namespace {

// A paragraph style is read back as an NSParagraphStyle: one handed over as its mutable
// kind is kept as such, so that its alignment, wrapping and spacing apply.
std::any stored(const NSAttributedString::Key& key, std::any value)
{
  if (key == NSAttributedString::Key::paragraphStyle)
    if (auto mutableStyle = std::any_cast<std::shared_ptr<NSMutableParagraphStyle>>(&value))
      return std::shared_ptr<NSParagraphStyle>(*mutableStyle);
  return value;
}

NSAttributedString::Attributes stored(NSAttributedString::Attributes attributes)
{
  for (auto& [key, value] : attributes)
    value = stored(key, std::move(value));
  return attributes;
}

} // namespace

NSAttributedString::NSAttributedString(std::string string, Attributes attributes) : string_(std::move(string))
{
  if (!string_.empty())
    runs_.push_back({string_.size(), stored(std::move(attributes))});
}

NSAttributedString::NSAttributedString(std::shared_ptr<NSTextAttachment> attachment)
    : NSAttributedString("\uFFFC", {{Key::attachment, std::move(attachment)}})
{
}

void NSAttributedString::checkRange(NSRange range) const { detail::checkUtf8Range(string_, range, "NSAttributedString"); }

NSAttributedString::Attributes NSAttributedString::attributes(std::size_t at, NSRange* effectiveRange) const
{
  checkRange({at, 0});
  if (at >= string_.size())
    fatalError("NSAttributedString: attributes at " + std::to_string(at) + " of a text of " +
               std::to_string(string_.size()) + " bytes");
  std::size_t start = 0;
  for (const auto& run : runs_) {
    if (at < start + run.length) {
      if (effectiveRange)
        *effectiveRange = {start, run.length};
      return run.attributes;
    }
    start += run.length;
  }
  return {};
}

std::any NSAttributedString::attribute(const Key& key, std::size_t at, NSRange* effectiveRange) const
{
  auto all = attributes(at, effectiveRange);
  auto found = all.find(key);
  return found == all.end() ? std::any() : found->second;
}

void NSAttributedString::enumerateAttribute(
    const Key& key, NSRange in, const std::function<void(const std::any& value, NSRange range, bool& stop)>& using_) const
{
  checkRange(in);
  std::size_t start = 0;
  bool stop = false;
  for (const auto& run : runs_) {
    const std::size_t from = std::max(start, in.location);
    const std::size_t to = std::min(start + run.length, in.upperBound());
    start += run.length;
    if (from >= to)
      continue;
    auto found = run.attributes.find(key);
    using_(found == run.attributes.end() ? std::any() : found->second, {from, to - from}, stop);
    if (stop)
      return;
  }
}

std::size_t NSAttributedString::splitAt(std::size_t offset)
{
  std::size_t start = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    if (offset == start)
      return i;
    if (offset < start + runs_[i].length) {
      Run tail{start + runs_[i].length - offset, runs_[i].attributes};
      runs_[i].length = offset - start;
      runs_.insert(runs_.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
      return i + 1;
    }
    start += runs_[i].length;
  }
  return runs_.size();
}

NSSize NSAttributedString::size() const
{
  return detail::TextEngine(*this, {0, 0}, NSStringDrawingUsesLineFragmentOrigin).usedSize();
}

NSRect NSAttributedString::boundingRect(NSSize with, unsigned options) const
{
  // Empty text takes no room; the layout still gives it a line for a caret.
  if (string_.empty())
    return {};
  const NSSize used = detail::TextEngine(*this, with, options).usedSize();
  return {0, 0, used.width, used.height};
}

void NSAttributedString::draw(NSPoint at) const
{
  detail::TextEngine engine(*this, {0, 0}, NSStringDrawingUsesLineFragmentOrigin);
  engine.draw(NSRect(at, engine.usedSize()));
}

void NSAttributedString::draw(const NSRect& in) const { draw(in, NSStringDrawingUsesLineFragmentOrigin); }

void NSAttributedString::draw(const NSRect& with, unsigned options) const
{
  detail::TextEngine engine(*this, with.size, options);
  if (options & NSStringDrawingUsesLineFragmentOrigin) {
    engine.draw(with);
    return;
  }
  // Without the line-fragment origin the rectangle's origin is the baseline of the one
  // line, and the glyphs rise above it in either kind of context.
  auto context = NSGraphicsContext::current();
  if (!context)
    return;
  const CGFloat ascent = engine.firstBaseline();
  const CGFloat height = engine.usedSize().height;
  const CGFloat top = context->isFlipped() ? with.minY() - ascent : with.minY() + ascent - height;
  engine.draw(NSRect{with.minX(), top, with.width(), height});
}

void NSMutableAttributedString::forEachRun(NSRange range, const std::function<void(Attributes&)>& change)
{
  checkRange(range);
  if (range.length == 0)
    return;
  const std::size_t first = splitAt(range.location);
  const std::size_t end = splitAt(range.upperBound());
  for (std::size_t i = first; i < end; ++i)
    change(runs_[i].attributes);
  didEdit();
}

void NSMutableAttributedString::addAttribute(const Key& key, std::any value, NSRange range)
{
  const std::any kept = stored(key, std::move(value));
  forEachRun(range, [&](Attributes& attributes) { attributes[key] = kept; });
}

void NSMutableAttributedString::addAttributes(const Attributes& added, NSRange range)
{
  const Attributes kept = stored(added);
  forEachRun(range, [&](Attributes& attributes) {
    for (const auto& [key, value] : kept)
      attributes[key] = value;
  });
}

void NSMutableAttributedString::setAttributes(const Attributes& replacement, NSRange range)
{
  const Attributes kept = stored(replacement);
  forEachRun(range, [&](Attributes& attributes) { attributes = kept; });
}

void NSMutableAttributedString::removeAttribute(const Key& key, NSRange range)
{
  forEachRun(range, [&](Attributes& attributes) { attributes.erase(key); });
}

void NSMutableAttributedString::append(const NSAttributedString& other)
{
  string_ += other.string();
  runs_.insert(runs_.end(), other.runs().begin(), other.runs().end());
  didEdit();
}

void NSMutableAttributedString::replaceCharacters(NSRange in, const std::string& with)
{
  checkRange(in);
  Attributes inherited;
  if (in.length > 0)
    inherited = attributes(in.location);
  else if (in.location > 0) {
    std::size_t previous = in.location - 1;
    while (previous > 0 && (static_cast<unsigned char>(string_[previous]) & 0xC0) == 0x80)
      --previous;
    inherited = attributes(previous);
  }
  else if (!string_.empty())
    inherited = attributes(0);
  const std::size_t first = splitAt(in.location);
  const std::size_t end = splitAt(in.upperBound());
  runs_.erase(runs_.begin() + std::ptrdiff_t(first), runs_.begin() + std::ptrdiff_t(end));
  if (!with.empty())
    runs_.insert(runs_.begin() + std::ptrdiff_t(first), Run{with.size(), std::move(inherited)});
  string_.replace(in.location, in.length, with);
  didEdit();
}

void NSMutableAttributedString::replaceCharacters(NSRange in, const NSAttributedString& with)
{
  checkRange(in);
  const std::size_t first = splitAt(in.location);
  const std::size_t end = splitAt(in.upperBound());
  runs_.erase(runs_.begin() + std::ptrdiff_t(first), runs_.begin() + std::ptrdiff_t(end));
  runs_.insert(runs_.begin() + std::ptrdiff_t(first), with.runs().begin(), with.runs().end());
  string_.replace(in.location, in.length, with.string());
  didEdit();
}

NSRange NSMutableAttributedString::rangeOf(const std::string& text) const
{
  const QString haystack = QString::fromStdString(string_);
  const qsizetype found = haystack.indexOf(QString::fromStdString(text), 0, Qt::CaseInsensitive);
  if (found < 0 || text.empty())
    return {NSNotFound, 0};
  const std::size_t start = detail::utf8Offset(string_, std::size_t(found));
  const std::size_t end = detail::utf8Offset(string_, std::size_t(found + QString::fromStdString(text).size()));
  return {start, end - start};
}
