#pragma once

#include "platform/foundation/Notification.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Synchronous broadcast on the main thread: post() calls every matching observer,
// in the order they were added, before it returns. An observer removed during a
// post is not called afterwards; one added during a post first hears the next post.
class NotificationCenter {
public:
  using Block = std::function<void(const Notification&)>;

  struct Token {
    std::uint64_t id = 0;
    bool operator==(const Token&) const = default;
  };

  static NotificationCenter& defaultCenter();

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  void post(const std::string& name, const NotificationObject& object = {}, Notification::UserInfo userInfo = {});
  // Whether a post of this name and object identity would reach anyone: a poster on a hot
  // path asks before it builds the notification's object.
  bool hasObservers(std::string_view name, const void* objectIdentity) const;

  // A name of none hears every name; no object hears every object, else only posts
  // whose object has that identity.
  Token addObserver(std::optional<std::string> name, const NotificationObject& object, Block block);
  void removeObserver(Token token);

  // The selector form: the handler is registered for `observer`, which removes all of
  // its registrations at once (in its destructor at the latest).
  void addObserver(const void* observer, Block handler, std::optional<std::string> name,
                   const NotificationObject& object);
  void removeObserver(const void* observer);

  // Drops every observer (between tests).
  void removeAllObservers();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
