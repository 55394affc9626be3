#pragma once

#include <optional>
#include <vector>

// A stack held by reference: whoever holds the same object sees the same elements.
// `items` runs from the bottom to the top.
template <class Element>
class SimpleStack {
public:
  std::vector<Element> items;

  void push(Element element) { items.push_back(std::move(element)); }
  // Removes the top element and answers it; an empty stack stays empty and answers none.
  std::optional<Element> pop()
  {
    if (items.empty())
      return std::nullopt;
    std::optional<Element> top = std::move(items.back());
    items.pop_back();
    return top;
  }
  // Removes elements from the top while two or more remain: the bottom one stays.
  void popToRoot()
  {
    while (items.size() >= 2)
      items.pop_back();
  }
  // The top element, none when the stack is empty.
  std::optional<Element> top() const
  {
    if (items.empty())
      return std::nullopt;
    return items.back();
  }
  std::size_t depth() const { return items.size(); }
};
