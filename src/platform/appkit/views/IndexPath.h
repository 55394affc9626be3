#pragma once

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <vector>

// A path of indexes; collection views use (section, item), tables (section, row).
class IndexPath {
public:
  IndexPath() = default;
  IndexPath(std::initializer_list<std::size_t> indexes) : indexes_(indexes) {}
  IndexPath(std::size_t item, std::size_t section) : indexes_{section, item} {}

  std::size_t section() const { return at(0); }
  std::size_t item() const { return at(1); }
  std::size_t row() const { return at(1); }
  std::size_t count() const { return indexes_.size(); }
  std::size_t operator[](std::size_t position) const { return at(position); }

  friend bool operator==(const IndexPath&, const IndexPath&) = default;
  friend auto operator<=>(const IndexPath& a, const IndexPath& b) { return a.indexes_ <=> b.indexes_; }

private:
  std::size_t at(std::size_t position) const;

  std::vector<std::size_t> indexes_;
};
