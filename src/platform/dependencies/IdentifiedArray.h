#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// An ordered list whose elements have unique ids, looked up by id in constant time.
// A value: copies are independent, so a changed list is a new value to publish.
template <class Id, class T>
class IdentifiedArray {
public:
  using IdOf = std::function<Id(const T&)>;

  // Elements whose id came earlier are dropped.
  explicit IdentifiedArray(IdOf idOf, const std::vector<T>& elements = {}) : idOf_(std::move(idOf))
  {
    for (const T& element : elements)
      append(element);
  }

  std::size_t size() const { return elements_.size(); }
  bool empty() const { return elements_.empty(); }
  const T& operator[](std::size_t index) const { return elements_[index]; }
  auto begin() const { return elements_.begin(); }
  auto end() const { return elements_.end(); }
  const std::vector<T>& elements() const { return elements_; }

  std::optional<std::size_t> index(const Id& id) const
  {
    auto found = indexes_.find(id);
    return found == indexes_.end() ? std::nullopt : std::optional(found->second);
  }
  const T* find(const Id& id) const
  {
    auto at = index(id);
    return at ? &elements_[*at] : nullptr;
  }
  bool contains(const Id& id) const { return indexes_.count(id) != 0; }

  // False (and no change) when an element with the same id is there.
  bool append(T element)
  {
    Id id = idOf_(element);
    if (contains(id))
      return false;
    indexes_.emplace(std::move(id), elements_.size());
    elements_.push_back(std::move(element));
    return true;
  }

  // Replaces the element with the same id in place, or appends.
  void updateOrAppend(T element)
  {
    if (auto at = index(idOf_(element)))
      elements_[*at] = std::move(element);
    else
      append(std::move(element));
  }

  std::optional<T> remove(const Id& id)
  {
    auto at = index(id);
    if (!at)
      return std::nullopt;
    T removed = std::move(elements_[*at]);
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(*at));
    indexes_.erase(id);
    for (std::size_t i = *at; i < elements_.size(); ++i)
      indexes_[idOf_(elements_[i])] = i;
    return removed;
  }

private:
  IdOf idOf_;
  std::vector<T> elements_;
  std::unordered_map<Id, std::size_t> indexes_;
};
