#pragma once

#include <memory>

// A weak outlet: get() answers null once the object has gone.
template <class T>
class weak {
public:
  weak() = default;
  weak(const std::shared_ptr<T>& object) : object_(object) {}
  weak& operator=(const std::shared_ptr<T>& object)
  {
    object_ = object;
    return *this;
  }

  std::shared_ptr<T> get() const { return object_.lock(); }
  std::shared_ptr<T> operator->() const { return object_.lock(); }
  explicit operator bool() const { return !object_.expired(); }
  void reset() { object_.reset(); }

private:
  std::weak_ptr<T> object_;
};
