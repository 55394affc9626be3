#pragma once

#include <type_traits>

// The one value of a stream that carries no value: a `void` stream delivers Unit
// internally, and its handlers take no argument.
struct Unit {
  friend bool operator==(Unit, Unit) { return true; }
};

template <class T>
using ElementOf = std::conditional_t<std::is_void_v<T>, Unit, T>;
