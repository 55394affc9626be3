#include "platform/foundation/UUID.h"

#include "platform/foundation/PercentEncoding.h"

#include <QUuid>

namespace {

bool isDashPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

int hexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  return (c | 0x20) - 'a' + 10;
}

} // namespace

UUID::UUID()
{
  const QByteArray raw = QUuid::createUuid().toRfc4122();
  for (std::size_t i = 0; i < bytes_.size(); ++i)
    bytes_[i] = static_cast<std::uint8_t>(raw[static_cast<qsizetype>(i)]);
}

std::optional<UUID> UUID::parse(std::string_view text)
{
  if (text.size() != 36)
    return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  std::size_t nibble = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isDashPosition(i)) {
      if (text[i] != '-')
        return std::nullopt;
      continue;
    }
    if (!PercentEncoding::isHexDigit(text[i]))
      return std::nullopt;
    bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] << 4 | hexValue(text[i]));
    ++nibble;
  }
  return UUID(bytes);
}

std::string UUID::uuidString() const
{
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10)
      text += '-';
    text += digits[bytes_[i] >> 4];
    text += digits[bytes_[i] & 0xF];
  }
  return text;
}
