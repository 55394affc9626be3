#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"

// What callers hold a coordinator's parent as; it has no operations.
class CoordinatorParent {
public:
  virtual ~CoordinatorParent() = default;
};

// Every coordinator: it logs analytics and has one operation, start(), which begins its
// work. Coordinators with nothing to start at creation keep the default.
class Coordinator : public CoordinatorParent, public AnalyticsLoggable {
public:
  virtual void start();
};
