#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NSObject;

// Every accessibility notification the kit posts, in order, for tests to read.
class AnnouncementLog {
public:
  struct Entry {
    std::weak_ptr<NSObject> element;
    std::string name;
    std::map<std::string, std::any> userInfo;
  };

  static void record(Entry entry);
  static const std::vector<Entry>& entries();
  // The announcement texts only, in order.
  static std::vector<std::string> announcements();
  static void clear();
};
