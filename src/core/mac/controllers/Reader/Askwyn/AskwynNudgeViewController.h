#pragma once

#include "platform/appkit/views/NSViewController.h"

// The study-question nudge at the bottom of the reader. An early form: an empty
// strip until the study questions are built.
class AskwynNudgeViewController : public NSViewController {
public:
  AskwynNudgeViewController();
};
