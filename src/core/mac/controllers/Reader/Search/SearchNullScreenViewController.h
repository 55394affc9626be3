#pragma once

#include "platform/appkit/views/NSViewController.h"

// The in-book search intro screen. An early form: a titled screen until the search
// results are built.
class SearchNullScreenViewController : public NSViewController {
public:
  explicit SearchNullScreenViewController(const NSCoder& coder);

  void loadView() override;
};
