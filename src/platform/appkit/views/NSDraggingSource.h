#pragma once

#include "platform/appkit/views/NSView.h"

class NSDraggingSession;

enum class NSDraggingContext { outsideApplication = 0, withinApplication = 1 };

// What starts a drag out of a view: it says which operations the drag allows where.
class NSDraggingSource {
public:
  virtual ~NSDraggingSource() = default;
  // draggingSession(_:sourceOperationMaskFor:)
  virtual NSDragOperation draggingSession(NSDraggingSession& session, NSDraggingContext sourceOperationMaskFor) = 0;
};
