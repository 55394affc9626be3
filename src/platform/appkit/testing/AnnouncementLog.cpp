#include "platform/appkit/testing/AnnouncementLog.h"

#include "platform/foundation/TestHooks.h"

namespace {
std::vector<AnnouncementLog::Entry>& log()
{
  static auto& entries = TestHooks::clearedBeforeEachTest(*new std::vector<AnnouncementLog::Entry>);
  return entries;
}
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
