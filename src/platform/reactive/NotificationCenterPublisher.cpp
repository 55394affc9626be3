#include "platform/reactive/NotificationCenterPublisher.h"

namespace {

// One observer registration of the centre; disposing it removes the observer. The
// centre's block owns it, so it lives exactly as long as the registration.
class NotificationRegistration final : public Subscription {
public:
  explicit NotificationRegistration(NotificationCenter& center) : center_(center) {}

  void dispose() override
  {
    if (auto token = std::exchange(token_, std::nullopt))
      center_.removeObserver(*token);
  }

  void setToken(NotificationCenter::Token token) { token_ = token; }

private:
  NotificationCenter& center_;
  std::optional<NotificationCenter::Token> token_;
};

class NotificationProducer final : public Producer<Notification> {
public:
  NotificationProducer(NotificationCenter& center, std::string name, const void* object)
      : center_(center), name_(std::move(name)), object_(object)
  {
  }

  Disposable subscribe(const std::shared_ptr<Observer<Notification>>& observer) override
  {
    auto registration = std::make_shared<NotificationRegistration>(center_);
    registration->setToken(center_.addObserver(
        name_, NotificationObject(std::any(), object_),
        [observer, registration](const Notification& notification) { observer->onNext(notification); }));
    return Disposable(registration);
  }

private:
  NotificationCenter& center_;
  const std::string name_;
  const void* object_;
};

} // namespace

Observable<Notification> publisher(NotificationCenter& center, const std::string& name, const void* object)
{
  return Observable<Notification>(std::make_shared<NotificationProducer>(center, name, object));
}
