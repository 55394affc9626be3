#pragma once

#include "platform/appkit/views/NSViewController.h"

// The study-question preference pane shown when the publisher has switched the feature
// off for the book. An early form: a plain pane that tab containers recognise by type.
class AskwynNotAvailablePreferencesViewController : public NSViewController {
public:
  using NSViewController::NSViewController;
};
