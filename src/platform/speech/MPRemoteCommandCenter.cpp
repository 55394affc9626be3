#include "platform/speech/MPRemoteCommandCenter.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

void MPRemoteCommand::removeTarget(const void*) { assertMainThread("MPRemoteCommand::removeTarget"); }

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
