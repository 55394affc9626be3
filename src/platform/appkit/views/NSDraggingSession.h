#pragma once

#include "platform/appkit/views/NSDraggingItem.h"

#include <memory>
#include <vector>

class NSDraggingSource;

// A drag out of a view. Live, the desktop carries it (PNG data of the images); under
// test it is only recorded (AppRecords::draggingSessions).
class NSDraggingSession {
public:
  NSDraggingSession(std::vector<NSDraggingItem> items, const std::shared_ptr<NSDraggingSource>& source,
                    NSPoint draggingLocation)
      : items_(std::move(items)), source_(source), location_(draggingLocation)
  {
  }

  const std::vector<NSDraggingItem>& draggingItems() const { return items_; }
  std::shared_ptr<NSDraggingSource> source() const { return source_.lock(); }
  // Where the drag started, in window coordinates.
  NSPoint draggingLocation() const { return location_; }

private:
  std::vector<NSDraggingItem> items_;
  std::weak_ptr<NSDraggingSource> source_;
  NSPoint location_;
};
