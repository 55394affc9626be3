#include "platform/speech/MPRemoteCommandCenter.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

void MPRemoteCommand::removeTarget(const void*) { assertMainThread("MPRemoteCommand::removeTarget"); }

MPMediaItemArtwork::MPMediaItemArtwork(Size boundsSize, RequestHandler requestHandler)
    : bounds_(boundsSize), requestHandler_(std::move(requestHandler))
{
}

std::shared_ptr<NSImage> MPMediaItemArtwork::image(Size size) const
{
  return requestHandler_ ? requestHandler_(size) : nullptr;
}

MPRemoteCommandCenter& MPRemoteCommandCenter::shared()
{
  static MPRemoteCommandCenter center;
  return center;
}

MPNowPlayingInfoCenter& MPNowPlayingInfoCenter::defaultCenter()
{
  static MPNowPlayingInfoCenter* center = [] {
    auto* created = new MPNowPlayingInfoCenter();
    TestHooks::beforeEachTest([created] { created->nowPlayingInfo.reset(); });
    return created;
  }();
  return *center;
}
