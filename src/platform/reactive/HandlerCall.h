#pragma once

#include <memory>
#include <type_traits>
#include <utility>

// Handlers of a value stream take the value or nothing (the `void` streams, and
// handlers that only need the event); weak-owner handlers take the owner first.
template <class F, class E>
decltype(auto) callHandler(F& handler, const E& value)
{
  if constexpr (std::is_invocable_v<F&, const E&>)
    return handler(value);
  else
    return handler();
}

template <class F, class E>
using HandlerResult = std::decay_t<decltype(callHandler(std::declval<F&>(), std::declval<const E&>()))>;

template <class F, class O, class E>
void callOwnerHandler(F& handler, const std::shared_ptr<O>& owner, const E& value)
{
  if constexpr (std::is_invocable_v<F&, O&, const E&>)
    handler(*owner, value);
  else if constexpr (std::is_invocable_v<F&, O&>)
    handler(*owner);
  else if constexpr (std::is_invocable_v<F&, const std::shared_ptr<O>&, const E&>)
    handler(owner, value);
  else
    handler(owner);
}

// The same handler called by hand, without a value.
template <class F, class O>
void callOwnerHandler(F& handler, const std::shared_ptr<O>& owner)
{
  handler(*owner);
}
