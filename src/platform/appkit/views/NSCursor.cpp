#include "platform/appkit/views/NSCursor.h"

namespace {
std::shared_ptr<NSCursor> shared(NSCursor::Kind kind)
{
  static std::shared_ptr<NSCursor> cursors[7];
  auto& cursor = cursors[static_cast<int>(kind)];
  if (!cursor)
    cursor = std::make_shared<NSCursor>(kind);
  return cursor;
}
} // namespace

std::shared_ptr<NSCursor> NSCursor::arrow() { return shared(Kind::arrow); }
std::shared_ptr<NSCursor> NSCursor::pointingHand() { return shared(Kind::pointingHand); }
std::shared_ptr<NSCursor> NSCursor::iBeam() { return shared(Kind::iBeam); }
std::shared_ptr<NSCursor> NSCursor::resizeLeftRight() { return shared(Kind::resizeLeftRight); }
std::shared_ptr<NSCursor> NSCursor::resizeUpDown() { return shared(Kind::resizeUpDown); }
