#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSDraggingItem.h"
#include "platform/appkit/views/NSView.h"

#include <memory>
#include <vector>

class NSDraggingSession;
class NSPasteboard;

enum class NSDraggingContext { outsideApplication = 0, withinApplication = 1 };

// The side of a drag that started it. Points are in screen coordinates.
class NSDraggingSource {
public:
  virtual ~NSDraggingSource() = default;
  // The operations the source allows over destinations of the context: asked as the
  // drag begins, and for each window of the application it enters.
  virtual NSDragOperation draggingSession(NSDraggingSession& session, NSDraggingContext sourceOperationMaskFor) = 0;
  virtual void draggingSession(NSDraggingSession& session, NSPoint willBeginAt);
  // Once, whatever happened: the operation the destination performed, or none.
  virtual void draggingSession(NSDraggingSession& session, NSPoint endedAt, NSDragOperation operation);
};

// A drag begun by beginDraggingSession. Live it is the desktop's drag, which may end
// in another program; under test the test moves and drops it (TestDrag).
class NSDraggingSession {
public:
  NSDraggingSession(std::vector<NSDraggingItem> items, std::shared_ptr<NSDraggingSource> source,
                    const std::shared_ptr<NSView>& sourceView, NSPoint screenLocation);

  const std::shared_ptr<NSPasteboard>& draggingPasteboard() const { return pasteboard_; }
  NSPoint draggingLocation() const { return location_; }
  const std::vector<NSDraggingItem>& draggingItems() const { return items_; }
  // The source while the drag runs; none once it ended.
  std::shared_ptr<NSDraggingSource> source() const { return source_; }
  std::shared_ptr<NSView> sourceView() const { return sourceView_.lock(); }

  // The drag proper: it begins (the source hears willBeginAt once), moves, and ends
  // (the source hears endedAt once and is let go).
  NSDragOperation sourceOperationMask(NSDraggingContext context);
  void begin();
  void moved(NSPoint screenLocation) { location_ = screenLocation; }
  void end(NSPoint screenLocation, NSDragOperation operation);
  bool hasBegun() const { return begun_; }
  bool hasEnded() const { return ended_; }

private:
  std::vector<NSDraggingItem> items_;
  std::shared_ptr<NSDraggingSource> source_;
  std::weak_ptr<NSView> sourceView_;
  std::shared_ptr<NSPasteboard> pasteboard_;
  NSPoint location_;
  bool begun_ = false;
  bool ended_ = false;
};
