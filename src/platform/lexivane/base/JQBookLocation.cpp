#include "platform/lexivane/base/JQBookLocation.h"

#include <charconv>
#include <limits>
#include <tuple>
#include <utility>

namespace {

// Digits only, no sign, within the type.
template <class T>
std::optional<T> number(std::string_view digits)
{
  T value{};
  if (digits.empty() || digits.front() == '+' || digits.front() == '-')
    return std::nullopt;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return value;
}

} // namespace

JQBookLocation::JQBookLocation(std::string bookId, std::int32_t spineIndex, std::string idref, std::int64_t offset)
    : bookId_(std::move(bookId)), spineIndex_(spineIndex), idref_(std::move(idref)), offset_(offset)
{
}

std::optional<JQBookLocation> JQBookLocation::fromCFI(const std::string& bookId, const std::string& text)
{
  constexpr std::string_view prefix = "epubcfi(/6/";
  constexpr std::string_view middle = "]!/4:";
  std::string_view rest(text);
  if (bookId.empty() || !rest.starts_with(prefix) || !rest.ends_with(")"))
    return std::nullopt;
  rest = rest.substr(prefix.size(), rest.size() - prefix.size() - 1);
  const auto open = rest.find('[');
  const auto close = rest.find(middle);
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return std::nullopt;
  const auto step = number<std::int32_t>(rest.substr(0, open));
  const auto idref = rest.substr(open + 1, close - open - 1);
  const auto offset = number<std::int64_t>(rest.substr(close + middle.size()));
  if (!step || *step < 2 || *step % 2 != 0 || !offset || idref.empty() ||
      idref.find_first_of("[]!") != std::string_view::npos)
    return std::nullopt;
  return JQBookLocation(bookId, *step / 2 - 1, std::string(idref), *offset);
}

std::string JQBookLocation::getCFI() const
{
  if (isEmpty())
    return "";
  return "epubcfi(/6/" + std::to_string(2 * (static_cast<std::int64_t>(spineIndex_) + 1)) + "[" + idref_ + "]!/4:" +
         std::to_string(offset_) + ")";
}

std::int32_t JQBookLocation::compare(const std::optional<JQBookLocation>& other) const
{
  return other ? compare(*other) : 2;
}

std::int32_t JQBookLocation::compare(const JQBookLocation& other) const
{
  if (isEmpty() || other.isEmpty())
    return isEmpty() == other.isEmpty() ? 1 : isEmpty() ? 0 : 2;
  // The book's id once, then the numbers: lists of places compare them by the thousand.
  if (const int byBook = bookId_.compare(other.bookId_); byBook != 0)
    return byBook < 0 ? 0 : 2;
  if (spineIndex_ != other.spineIndex_)
    return spineIndex_ < other.spineIndex_ ? 0 : 2;
  if (offset_ != other.offset_)
    return offset_ < other.offset_ ? 0 : 2;
  return 1;
}

bool JQBookLocation::operator==(const JQBookLocation& other) const
{
  return bookId_ == other.bookId_ && spineIndex_ == other.spineIndex_ && offset_ == other.offset_;
}
