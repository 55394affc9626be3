#include "core/mac/controllers/Reader/Flashcards/WorkbookFlashcardsViewController.h"

#include "core/mac/controllers/Reader/PlaceholderScreen.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/foundation/Localization.h"

WorkbookFlashcardsViewController::WorkbookFlashcardsViewController(const NSCoder& coder) : NSViewController(coder) {}

void WorkbookFlashcardsViewController::loadView()
{
  const auto screen = makePlaceholderScreen(340, 480);
  screen.title->setStringValue(NSLocalizedString("flashcards_title"));
  setView(screen.root);
}
