#pragma once

#include "platform/foundation/Data.h"
#include "platform/foundation/Task.h"
#include "platform/notifications/UNNotificationCategory.h"
#include "platform/notifications/UNNotificationRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum UNAuthorizationOptions : unsigned { UNAuthorizationOptionBadge = 1, UNAuthorizationOptionSound = 2, UNAuthorizationOptionAlert = 4 };
enum UNNotificationPresentationOptions : unsigned {
  UNNotificationPresentationOptionNone = 0,
  UNNotificationPresentationOptionBadge = 1,
  UNNotificationPresentationOptionSound = 2,
  UNNotificationPresentationOptionList = 8,
  UNNotificationPresentationOptionBanner = 16,
};

class UNUserNotificationCenter;

// The application's answers to the notification centre; on the main thread.
class UNUserNotificationCenterDelegate {
public:
  virtual ~UNUserNotificationCenterDelegate() = default;
  // A notification arrives while the application is frontmost: how to present it.
  virtual void willPresent(UNUserNotificationCenter&, const UNNotification&,
                           const std::function<void(unsigned presentationOptions)>& completionHandler)
  {
    completionHandler(UNNotificationPresentationOptionNone);
  }
  virtual void didReceive(UNUserNotificationCenter&, const UNNotificationResponse&,
                          const std::function<void()>& completionHandler)
  {
    completionHandler();
  }
};

// The desktop's notifications. A request shows after its trigger's delay (a main
// scheduler delay). While the application is frontmost the delegate chooses how: with
// sound only, nothing is posted and the system beep sounds.
class UNUserNotificationCenter {
public:
  // Over the desktop notification service; under test the RecordingNotificationCenter.
  static UNUserNotificationCenter& current();
  virtual ~UNUserNotificationCenter();

  // True when notifications may be shown; false when the desktop has no notification
  // service. Answers on a later turn.
  virtual Task<bool> requestAuthorization(unsigned options) = 0;

  void setDelegate(std::weak_ptr<UNUserNotificationCenterDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<UNUserNotificationCenterDelegate> delegate() const { return delegate_.lock(); }
  void setNotificationCategories(std::vector<UNNotificationCategory> categories);
  const std::vector<UNNotificationCategory>& notificationCategories() const { return categories_; }
  // No completion handler: a request that cannot be shown is dropped.
  void add(const UNNotificationRequest& request);

protected:
  UNUserNotificationCenter() = default;
  virtual bool isFrontmost() const = 0;
  virtual void playSound() = 0;
  // Shows the notification; `picture` is the attachment's PNG, when there was one.
  virtual void post(const UNNotificationRequest& request, const std::optional<Data>& picture) = 0;
  virtual void noteAdded(const UNNotificationRequest&) {}
  // The user chose an action of a posted notification.
  void respond(const UNNotificationRequest& request, const std::string& actionIdentifier);
  const UNNotificationCategory* category(const std::string& identifier) const;
  void resetCenter();

private:
  void present(const UNNotificationRequest& request, const std::optional<Data>& picture);

  std::weak_ptr<UNUserNotificationCenterDelegate> delegate_;
  std::vector<UNNotificationCategory> categories_;
};
