#pragma once

#include "platform/appkit/views/NSViewController.h"

// The workbook's flashcards tab. An early form: a titled screen until the flashcard
// panel is built.
class WorkbookFlashcardsViewController : public NSViewController {
public:
  explicit WorkbookFlashcardsViewController(const NSCoder& coder);

  void loadView() override;
};
