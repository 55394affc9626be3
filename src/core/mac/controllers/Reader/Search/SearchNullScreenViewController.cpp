#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"

#include "core/mac/controllers/Reader/PlaceholderScreen.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/foundation/Localization.h"

SearchNullScreenViewController::SearchNullScreenViewController(const NSCoder& coder) : NSViewController(coder) {}

void SearchNullScreenViewController::loadView()
{
  const auto screen = makePlaceholderScreen(340, 480);
  screen.title->setStringValue(NSLocalizedString("Search"));
  setView(screen.root);
}
