#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A random (version 4) identifier.
class UUID {
public:
  UUID();

  // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"; either case is accepted, nothing else
  // (no braces, no missing dashes).
  static std::optional<UUID> parse(std::string_view text);

  // Upper case, with dashes.
  std::string uuidString() const;

  bool operator==(const UUID&) const = default;

  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

private:
  explicit UUID(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  std::array<std::uint8_t, 16> bytes_{};
};

template <>
struct std::hash<UUID> {
  std::size_t operator()(const UUID& uuid) const noexcept
  {
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(uuid.bytes().data()), uuid.bytes().size()));
  }
};
