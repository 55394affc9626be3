#include "platform/notifications/RecordingNotificationCenter.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

RecordingNotificationCenter& RecordingNotificationCenter::shared()
{
  static RecordingNotificationCenter* center = [] {
    auto* created = new RecordingNotificationCenter();
    TestHooks::beforeEachTest([created] { created->reset(); });
    return created;
  }();
  return *center;
}

Task<bool> RecordingNotificationCenter::requestAuthorization(unsigned options)
{
  assertMainThread("UNUserNotificationCenter::requestAuthorization");
  authorizationRequests_.push_back(options);
  const bool granted = granted_;
  const auto error = authorizationError_;
  co_await Task<>::sleep(0);
  if (error)
    throw *error;
  co_return granted;
}

void RecordingNotificationCenter::invokeAction(const std::string& requestIdentifier, const std::string& actionIdentifier)
{
  for (const auto& request : postedRequests_)
    if (request.identifier == requestIdentifier) {
      respond(request, actionIdentifier);
      return;
    }
}

void RecordingNotificationCenter::post(const UNNotificationRequest& request, const std::optional<Data>& picture)
{
  Posted posted{request.identifier, request.content.title, request.content.body, {}, picture};
  if (const auto* found = category(request.content.categoryIdentifier))
    for (const auto& action : found->actions) {
      posted.actions.push_back(action.identifier);
      posted.actions.push_back(action.title);
    }
  postedRequests_.push_back(request);
  posted_.push_back(std::move(posted));
}

void RecordingNotificationCenter::reset()
{
  resetCenter();
  granted_ = true;
  authorizationError_.reset();
  frontmost_ = false;
  sounds_ = 0;
  authorizationRequests_.clear();
  added_.clear();
  postedRequests_.clear();
  posted_.clear();
}
