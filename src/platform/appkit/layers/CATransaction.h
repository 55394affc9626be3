#pragma once

// Groups layer changes. The kit has no implicit layer animations, so a transaction
// only records its nesting and the disable-actions flag.
class CATransaction {
public:
  static void begin();
  static void commit();
  static void setDisableActions(bool disable);
  static bool disableActions();
  static int depth();
};
