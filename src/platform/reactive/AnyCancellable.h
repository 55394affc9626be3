#pragma once

#include "platform/reactive/Disposable.h"

#include <vector>

class AnyCancellable;
// A subscription list: emptying it cancels every subscription in it.
using Cancellables = std::vector<AnyCancellable>;

// Cancels its subscription when it goes: an AnyCancellable that nobody stores ends
// the subscription at the end of the statement.
class [[nodiscard]] AnyCancellable {
public:
  AnyCancellable() = default;
  explicit AnyCancellable(Disposable disposable);
  ~AnyCancellable();
  AnyCancellable(AnyCancellable&& other) noexcept;
  AnyCancellable& operator=(AnyCancellable&& other) noexcept;
  AnyCancellable(const AnyCancellable&) = delete;
  AnyCancellable& operator=(const AnyCancellable&) = delete;

  void cancel();
  // Moves this cancellable into the list.
  void store(Cancellables& list);

private:
  Disposable disposable_;
};
