#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/URL.h"
#include "platform/update/UpdateAlert.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UpdaterDelegate;

// Checks an update feed and tells the user; it never downloads or installs anything
// (the system's package manager updates installed copies). Feeds are read over https
// only, or as file: URLs inside a folder the URL session allows. Settings live in the
// user defaults under "AppUpdater.*".
class Updater {
public:
  static constexpr const char* productName = "AppUpdater";

  explicit Updater(std::weak_ptr<UpdaterDelegate> delegate);
  ~Updater();
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  // Schedules automatic checks when they are on.
  void start();

  bool automaticallyChecksForUpdates() const;
  void setAutomaticallyChecksForUpdates(bool on);
  // Kept for the settings menu; never acted on.
  bool automaticallyDownloadsUpdates() const;
  void setAutomaticallyDownloadsUpdates(bool on);
  std::optional<Date> lastUpdateCheckDate() const;
  // Seconds between automatic checks; 86 400 unless set.
  double updateCheckInterval() const;
  void setUpdateCheckInterval(double seconds);
  bool sendsSystemProfile() const { return sendsSystemProfile_; }
  void setSendsSystemProfile(bool on) { sendsSystemProfile_ = on; }
  // Removes a feed address an earlier version stored; returns it.
  std::optional<URL> clearFeedURLFromUserDefaults();
  const std::string& userAgentString() const { return userAgent_; }
  void setUserAgentString(std::string userAgent) { userAgent_ = std::move(userAgent); }

  // A quiet check: the user hears only of a newer version.
  void checkForUpdatesInBackground();
  // The user asked: one alert whatever the outcome.
  void checkForUpdates();
  bool sessionInProgress() const;

  // Replaces how alerts are shown (the application's alert window).
  static void setAlertPresenter(UpdateAlertPresenter presenter);

  // Under test: every check started, and every alert shown; emptied before each test.
  struct CheckRecord {
    bool userInitiated;
    std::string feedURLString;
    std::string userAgent;
  };
  static const std::vector<CheckRecord>& recordedChecks();
  static const std::vector<UpdateAlert>& recordedAlerts();

  struct State;

private:
  std::shared_ptr<State> state_;
  std::string userAgent_;
  bool sendsSystemProfile_ = true;
};
