#pragma once

#include "platform/appkit/views/NSViewController.h"

// The accessibility tab of a side-loaded book, which has no accessibility claims. An
// early form: its screen comes with the accessibility claims screens. It reports no
// content height.
class NoAccessibilityClaimsViewController : public NSViewController {
public:
  explicit NoAccessibilityClaimsViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
};
