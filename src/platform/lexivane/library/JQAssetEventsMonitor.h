#pragma once

// Names of the book-content notifications the framework posts; the object is the book
// id text.
struct JQAssetEventsMonitor {
  static constexpr const char* AssetWasInstalledNotification = "JQAssetWasInstalledNotification";
  // Posted synchronously, before the content goes, so that open readers close first.
  static constexpr const char* AssetWillBeRemovedNotification = "JQAssetWillBeRemovedNotification";
};
