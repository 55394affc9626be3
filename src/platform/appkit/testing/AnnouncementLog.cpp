#include "platform/appkit/testing/AnnouncementLog.h"

#include "platform/appkit/accessibility/detail/PostedNotifications.h"
#include "platform/foundation/TestHooks.h"

namespace {

std::vector<AnnouncementLog::Entry>& log()
{
  static auto& entries = TestHooks::clearedBeforeEachTest(*new std::vector<AnnouncementLog::Entry>);
  return entries;
}

// Posts reach the log from the start, also before a test first reads it.
[[maybe_unused]] const bool listening = [] {
  PostedNotifications::install([](const PostedNotifications::Post& post) {
    AnnouncementLog::record({post.element, post.name, post.userInfo});
  });
  return true;
}();

} // namespace

void AnnouncementLog::record(Entry entry) { log().push_back(std::move(entry)); }

const std::vector<AnnouncementLog::Entry>& AnnouncementLog::entries() { return log(); }

std::vector<std::string> AnnouncementLog::announcements()
{
  std::vector<std::string> texts;
  for (const auto& entry : log()) {
    auto found = entry.userInfo.find("AXAnnouncementKey");
    if (found != entry.userInfo.end())
      if (auto text = std::any_cast<std::string>(&found->second))
        texts.push_back(*text);
  }
  return texts;
}

void AnnouncementLog::clear() { log().clear(); }
