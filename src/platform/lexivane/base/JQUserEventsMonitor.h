#pragma once

// Names of the account notifications the framework posts (no object).
struct JQUserEventsMonitor {
  static constexpr const char* UserDidSignInNotification = "JQUserDidSignInNotification";
  static constexpr const char* UserDidSignOutNotification = "JQUserDidSignOutNotification";
  static constexpr const char* UserBookListUpdatedNotification = "JQUserBookListUpdatedNotification";
};
