#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A book file's ZIP container, read without ever writing an entry to disk. Opening
// refuses a container whose entries could name something outside it (absolute names,
// ".." segments, backslashes, symbolic links) or that is too large; reading counts
// bytes while inflating, since entry headers may lie about sizes. One thread at a time.
class ZipContainer {
public:
  static constexpr std::uint64_t maxEntrySize = 64ull << 20;
  static constexpr std::uint64_t maxTotalSize = 512ull << 20;
  static constexpr std::int64_t maxEntries = 20'000;

  // Why a book's content cannot be read; the message says what is wrong with it, the
  // reason the same in a few words for a list of refused files ("not a ZIP").
  struct Damaged : std::runtime_error {
    Damaged(const std::string& message, std::string reason)
        : std::runtime_error(message), reason_(std::move(reason))
    {
    }
    const std::string& reason() const { return reason_; }

  private:
    std::string reason_;
  };

  // Throws Damaged.
  explicit ZipContainer(const std::string& file);
  ~ZipContainer();
  ZipContainer(const ZipContainer&) = delete;
  ZipContainer& operator=(const ZipContainer&) = delete;

  bool contains(const std::string& name) const;
  // The entry's bytes; throws Damaged for a missing entry, one that does not inflate, or
  // one that goes over the limits.
  std::string read(const std::string& name);
  // Entry names in container order.
  const std::vector<std::string>& names() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
