#pragma once

#include "platform/foundation/NSError.h"
#include "platform/notifications/UNUserNotificationCenter.h"

#include <string>
#include <vector>

// The notification centre under test: posts nothing to the desktop. It records what
// was added and what was posted after each trigger, answers authorisation as scripted
// (granted unless told otherwise), and lets a test play the user. Reset before each test.
class RecordingNotificationCenter : public UNUserNotificationCenter {
public:
  static RecordingNotificationCenter& shared();

  Task<bool> requestAuthorization(unsigned options) override;

  // The next authorisation answers this, or fails with the error.
  void answerAuthorization(bool granted) { granted_ = granted; }
  void failAuthorization(NSError error) { authorizationError_ = std::move(error); }
  void setFrontmost(bool frontmost) { frontmost_ = frontmost; }
  // The user clicks an action (or the notification: UNNotificationDefaultActionIdentifier).
  void invokeAction(const std::string& requestIdentifier, const std::string& actionIdentifier);

  struct Posted {
    std::string identifier;
    std::string title;
    std::string body;
    std::vector<std::string> actions; // identifier, title, identifier, title ...
    std::optional<Data> picture;
  };
  const std::vector<UNNotificationRequest>& addedRequests() const { return added_; }
  const std::vector<Posted>& postedNotifications() const { return posted_; }
  int soundsPlayed() const { return sounds_; }
  const std::vector<unsigned>& authorizationRequests() const { return authorizationRequests_; }
  void reset();

protected:
  bool isFrontmost() const override { return frontmost_; }
  void playSound() override { ++sounds_; }
  void post(const UNNotificationRequest& request, const std::optional<Data>& picture) override;
  void noteAdded(const UNNotificationRequest& request) override { added_.push_back(request); }

private:
  bool granted_ = true;
  std::optional<NSError> authorizationError_;
  bool frontmost_ = false;
  int sounds_ = 0;
  std::vector<unsigned> authorizationRequests_;
  std::vector<UNNotificationRequest> added_;
  std::vector<UNNotificationRequest> postedRequests_;
  std::vector<Posted> posted_;
};
