#pragma once

#include "platform/foundation/URL.h"

#include <vector>

// Receives the e-book files dropped on a DragAndDropView.
class DragAndDropViewProtocol {
public:
  virtual ~DragAndDropViewProtocol() = default;
  virtual void processURLs(const std::vector<URL>& urls) = 0;
};
