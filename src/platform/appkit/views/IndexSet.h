#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <vector>

// Sorted, unique row indexes.
class IndexSet {
public:
  IndexSet() = default;
  explicit IndexSet(std::size_t index) : indexes_{index} {}
  IndexSet(std::initializer_list<std::size_t> indexes);
  // Every index of [first, first + count).
  static IndexSet inRange(std::size_t first, std::size_t count);

  void insert(std::size_t index);
  void remove(std::size_t index);
  bool contains(std::size_t index) const;
  std::size_t count() const { return indexes_.size(); }
  bool isEmpty() const { return indexes_.empty(); }
  std::optional<std::size_t> first() const;
  std::optional<std::size_t> last() const;

  std::vector<std::size_t>::const_iterator begin() const { return indexes_.begin(); }
  std::vector<std::size_t>::const_iterator end() const { return indexes_.end(); }

  friend bool operator==(const IndexSet&, const IndexSet&) = default;

private:
  std::vector<std::size_t> indexes_;
};
