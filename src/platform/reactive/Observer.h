#pragma once

#include <exception>

// What a source talks to. The terminal events do not depend on the value type, so
// the subscriber lists that deliver them need no template.
class ObserverBase {
public:
  virtual ~ObserverBase() = default;
  virtual void onError(std::exception_ptr error) = 0;
  virtual void onCompleted() = 0;
};

template <class E>
class Observer : public ObserverBase {
public:
  virtual void onNext(const E& value) = 0;
};
