#include "platform/logging/LogFormat.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

struct Placeholder {
  std::size_t length = 0; // characters from the '%', 0 when none is recognised
  char conversion = 0;
  int precision = -1;
};

// Skips "{public}" / "{private}" after the '%'.
std::size_t skipPrivacy(std::string_view rest)
{
  for (std::string_view marker : {std::string_view("{public}"), std::string_view("{private}")})
    if (rest.substr(0, marker.size()) == marker)
      return marker.size();
  return 0;
}

Placeholder parse(std::string_view at)
{
  std::size_t i = 1 + skipPrivacy(at.substr(1));
  Placeholder found;
  if (i + 1 < at.size() && at[i] == '.' && std::isdigit(static_cast<unsigned char>(at[i + 1]))) {
    found.precision = 0;
    for (++i; i < at.size() && std::isdigit(static_cast<unsigned char>(at[i])); ++i)
      found.precision = found.precision * 10 + (at[i] - '0');
  }
  while (i < at.size() && at[i] == 'l')
    ++i;
  if (i >= at.size())
    return {};
  const char conversion = at[i];
  const std::string_view known = "@sdiuf";
  if (known.find(conversion) == std::string_view::npos)
    return {};
  if (found.precision >= 0 && conversion != 'f')
    return {};
  found.conversion = conversion;
  found.length = i + 1;
  return found;
}

std::string fixed(double value, int precision)
{
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", precision < 0 ? 6 : precision, value);
  return buffer;
}

std::string render(const Placeholder& placeholder, const LogFormat::Argument& argument)
{
  switch (placeholder.conversion) {
  case 'd':
  case 'i':
  case 'u':
    return std::to_string(argument.integer());
  case 'f':
    return fixed(argument.real(), placeholder.precision);
  default:
    return argument.text();
  }
}

} // namespace

std::string LogFormat::Argument::text() const
{
  if (auto* text = std::get_if<std::string>(&value_))
    return *text;
  if (auto* integer = std::get_if<long long>(&value_))
    return std::to_string(*integer);
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value_));
  return std::string(buffer, result.ptr);
}

long long LogFormat::Argument::integer() const
{
  if (auto* integer = std::get_if<long long>(&value_))
    return *integer;
  if (auto* real = std::get_if<double>(&value_))
    return static_cast<long long>(*real);
  return 0;
}

double LogFormat::Argument::real() const
{
  if (auto* real = std::get_if<double>(&value_))
    return *real;
  if (auto* integer = std::get_if<long long>(&value_))
    return static_cast<double>(*integer);
  return 0;
}

std::string LogFormat::format(std::string_view format, const std::vector<Argument>& arguments)
{
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (format.substr(i, 2) == "%%") {
      out += '%';
      i += 2;
      continue;
    }
    const Placeholder placeholder = parse(format.substr(i));
    if (placeholder.length == 0 || next >= arguments.size()) {
      const std::size_t keep = placeholder.length ? placeholder.length : 1;
      out.append(format.substr(i, keep));
      i += keep;
      continue;
    }
    out += render(placeholder, arguments[next++]);
    i += placeholder.length;
  }
  return out;
}
