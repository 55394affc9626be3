#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

// What a notification carries. The object is kept twice: as a value that observers
// can read (std::any_cast) and as an identity that observers filter on.
struct Notification {
  using UserInfo = std::map<std::string, std::any>;

  std::string name;
  std::any object;
  const void* objectIdentity = nullptr;
  UserInfo userInfo;
};

// The object of a post or of an observer's filter: an object pointer (its identity is
// the address of the whole object, also when given through a base class), a text (no
// identity), or nothing.
class NotificationObject {
public:
  NotificationObject() = default;
  NotificationObject(std::nullptr_t) {}
  template <class T>
  NotificationObject(const std::shared_ptr<T>& object) : value_(object), identity_(identityOf(object.get())) {}
  template <class T>
  NotificationObject(T* object) : value_(object), identity_(identityOf(object)) {}
  NotificationObject(const char* text) : value_(std::string(text)) {}
  NotificationObject(std::string text) : value_(std::move(text)) {}
  NotificationObject(std::any value, const void* identity) : value_(std::move(value)), identity_(identity) {}

  const std::any& value() const { return value_; }
  const void* identity() const { return identity_; }

private:
  template <class T>
  static const void* identityOf(T* object)
  {
    if constexpr (std::is_polymorphic_v<T>)
      return dynamic_cast<const void*>(object);
    else
      return object;
  }

  std::any value_;
  const void* identity_ = nullptr;
};
