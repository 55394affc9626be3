#include "platform/foundation/StringFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace {

struct Specifier {
  std::size_t end = 0;                // one past the conversion character
  std::optional<std::size_t> position; // 1-based, from "%2$@"
  std::string printfFlags;             // flags, width and precision as written
  std::string_view marker;             // "public" of "%{public}@"
  char conversion = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A width or precision beyond four digits is no real format, and would make a huge text.
bool hasLongNumber(std::string_view flags)
{
  std::size_t run = 0;
  for (char c : flags) {
    run = isDigit(c) ? run + 1 : 0;
    if (run > 4)
      return true;
  }
  return false;
}

// Parses the specifier whose '%' is at `start`; none when it is not one.
std::optional<Specifier> parseSpecifier(std::string_view format, std::size_t start)
{
  Specifier specifier;
  std::size_t i = start + 1;
  std::size_t digitsEnd = i;
  while (digitsEnd < format.size() && isDigit(format[digitsEnd]))
    ++digitsEnd;
  if (digitsEnd > i && digitsEnd < format.size() && format[digitsEnd] == '$') {
    std::size_t position = 0;
    std::from_chars(format.data() + i, format.data() + digitsEnd, position);
    if (position == 0)
      return std::nullopt;
    specifier.position = position;
    i = digitsEnd + 1;
  }
  if (i < format.size() && format[i] == '{') {
    const auto close = format.find('}', i);
    if (close == std::string_view::npos)
      return std::nullopt;
    specifier.marker = format.substr(i + 1, close - i - 1);
    i = close + 1;
  }
  const std::size_t flagsStart = i;
  while (i < format.size() && std::string_view("-+ #0123456789.").find(format[i]) != std::string_view::npos)
    ++i;
  specifier.printfFlags = std::string(format.substr(flagsStart, i - flagsStart));
  if (hasLongNumber(specifier.printfFlags))
    return std::nullopt;
  while (i < format.size() && std::string_view("hlqLzjt").find(format[i]) != std::string_view::npos)
    ++i;
  if (i >= format.size() || std::string_view("@sdiuxXofFeEgG").find(format[i]) == std::string_view::npos)
    return std::nullopt;
  specifier.conversion = format[i];
  specifier.end = i + 1;
  return specifier;
}

std::string shortestText(double value)
{
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <class Number>
std::string printfText(const std::string& pattern, Number value)
{
  char buffer[128];
  const int length = std::snprintf(buffer, sizeof buffer, pattern.c_str(), value);
  if (length < static_cast<int>(sizeof buffer))
    return std::string(buffer, static_cast<std::size_t>(std::max(length, 0)));
  std::string large(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(large.data(), large.size(), pattern.c_str(), value);
  large.resize(static_cast<std::size_t>(length));
  return large;
}

bool isFloatingConversion(char c) { return std::string_view("fFeEgG").find(c) != std::string_view::npos; }
bool isUnsignedConversion(char c) { return std::string_view("uxXo").find(c) != std::string_view::npos; }

std::string render(const Specifier& specifier, const FormatArgument& argument)
{
  const char c = specifier.conversion;
  const std::string flags = "%" + specifier.printfFlags;
  if (const auto* text = std::get_if<std::string>(&argument.value()))
    return *text;
  if (c == '@' || c == 's') {
    if (const auto* number = std::get_if<double>(&argument.value()))
      return shortestText(*number);
  }
  double asDouble = 0;
  long long asSigned = 0;
  unsigned long long asUnsigned = 0;
  std::visit(
      [&](const auto& v) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
          asDouble = static_cast<double>(v);
          asSigned = static_cast<long long>(v);
          asUnsigned = static_cast<unsigned long long>(v);
        }
      },
      argument.value());
  if (specifier.marker == "bool" && c == 'd')
    return asDouble != 0 ? "true" : "false";
  if (isFloatingConversion(c))
    return printfText(flags + c, asDouble);
  if (isUnsignedConversion(c))
    return printfText(flags + "ll" + c, asUnsigned);
  if (std::holds_alternative<std::uint64_t>(argument.value()))
    return printfText(flags + "llu", asUnsigned);
  return printfText(flags + "lld", asSigned);
}

} // namespace

namespace String {

std::string formatArguments(std::string_view format, std::span<const FormatArgument> arguments)
{
  std::string result;
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      result += format[i++];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      result += '%';
      i += 2;
      continue;
    }
    const auto specifier = parseSpecifier(format, i);
    if (!specifier) {
      result += format[i++];
      continue;
    }
    const std::size_t index = specifier->position ? *specifier->position - 1 : next++;
    if (index < arguments.size())
      result += render(*specifier, arguments[index]);
    else
      result += format.substr(i, specifier->end - i);
    i = specifier->end;
  }
  return result;
}

} // namespace String
