#pragma once

#include "platform/appkit/views/NSViewController.h"

// A view controller shown in the reader's index panel: the split view keeps it weakly
// and tells it whether the panel is now open, after every toggle and when it closes
// the panel for any other reason.
class ShowPanelViewController : public NSViewController {
public:
  using NSViewController::NSViewController;

  virtual void panelShown(bool visible) = 0;
};
