#pragma once

#include <memory>

class JQHighlightCollection;

// Hears a book's highlights: the current collection first, then each new one.
class JQHighlightEventsDelegate {
public:
  virtual ~JQHighlightEventsDelegate() = default;
  virtual void notifyChanged(const std::shared_ptr<JQHighlightCollection>& collection) = 0;
};
