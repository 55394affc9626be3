#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"

#include <vector>

// The Content Settings page of the read-aloud settings. An early form: it reports the
// height of its view for the width it is laid out at, and records each width asked.
class ContentSettingsViewController : public NSViewController {
public:
  using NSViewController::NSViewController;

  // Resizes the view to the width and answers its height.
  virtual CGFloat updateLayout(CGFloat width);

  std::vector<CGFloat> layoutWidths;
};
