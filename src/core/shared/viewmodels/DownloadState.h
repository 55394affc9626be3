#pragma once

// Where a book's download stands.
struct DownloadState {
  enum class Kind { downloading, bookInCloud, bookOnDevice };

  static DownloadState downloading(float progress) { return {Kind::downloading, progress}; }
  static DownloadState bookInCloud() { return {Kind::bookInCloud, 0}; }
  static DownloadState bookOnDevice() { return {Kind::bookOnDevice, 0}; }

  Kind kind = Kind::bookInCloud;
  // The fraction downloaded, 0 to 1; only while downloading.
  float progress = 0;

  bool operator==(const DownloadState&) const = default;
};
