#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"

class UserDefaults;
struct JQWriteFailureRecord;

// Tells the person what the application could not keep, in the window they are working
// in (the error sheet goes over the main window): each change the framework could not
// write (its write-failure notice), and once a run a settings file that is damaged and
// could not be copied aside, so that changes of settings last only until quitting.
// Main thread only.
class StorageFailureReporter {
public:
  // The same failure again within this many seconds is not shown again: a full disk
  // fails every page turn's reading position.
  static constexpr double repeatInterval = 60;

  // Follows the framework's notices on `center`.
  explicit StorageFailureReporter(NotificationCenter& center);
  ~StorageFailureReporter();
  StorageFailureReporter(const StorageFailureReporter&) = delete;
  StorageFailureReporter& operator=(const StorageFailureReporter&) = delete;

  void tellIfSettingsAreNotSaved(const UserDefaults& defaults);

private:
  void show(const JQWriteFailureRecord& failure);

  NotificationCenter& center_;
  NotificationCenter::Token token_;
  std::map<std::string, double> lastShown_; // what and why -> when
  bool showing_ = false;
  bool toldOfSettings_ = false;
};
