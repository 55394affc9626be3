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

// Artwork of what is playing: its natural size, and the image the handler gives for
// each size the desktop asks (the handler may ignore the size).
class MPMediaItemArtwork {
public:
  struct Size {
    double width = 0;
    double height = 0;
  };
  using RequestHandler = std::function<std::shared_ptr<NSImage>(Size)>;

  MPMediaItemArtwork(Size boundsSize, RequestHandler requestHandler);

  Size bounds() const { return bounds_; }
  // None without a handler.
  std::shared_ptr<NSImage> image(Size size) const;

private:
  Size bounds_;
  RequestHandler requestHandler_;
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
