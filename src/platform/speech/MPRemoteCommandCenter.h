#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// One media-key command. Read aloud answers no media keys: targets are only removed.
class MPRemoteCommand {
public:
  // Removes every handler the target added (none can be added here).
  void removeTarget(const void* target);
};

// The media keys the application could answer; nothing is exported to the desktop.
class MPRemoteCommandCenter {
public:
  static MPRemoteCommandCenter& shared();

  MPRemoteCommand playCommand;
  MPRemoteCommand pauseCommand;
  MPRemoteCommand togglePlayPauseCommand;
  MPRemoteCommand nextTrackCommand;
  MPRemoteCommand previousTrackCommand;
  MPRemoteCommand skipForwardCommand;
  MPRemoteCommand skipBackwardCommand;
};

class NSImage;

struct MPMediaItemArtwork {
  std::shared_ptr<NSImage> image;
};

// What is playing, as the desktop would show it; nobody sets it here, so it stays empty.
class MPNowPlayingInfoCenter {
public:
  static MPNowPlayingInfoCenter& defaultCenter();

  struct NowPlayingInfo {
    std::optional<MPMediaItemArtwork> artwork;
  };
  std::optional<NowPlayingInfo> nowPlayingInfo;
};
