#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"

#include "core/mac/controllers/Reader/PlaceholderScreen.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/foundation/MainThread.h"

void FlashcardReviewViewController::loadView()
{
  const auto screen = makePlaceholderScreen(800, 600);
  setView(screen.root);
  titleLabel_ = screen.title;
  detailLabel_ = screen.detail;
}

void FlashcardReviewViewController::populate(const std::shared_ptr<WindowController>& windowManager,
                                             const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel,
                                             const std::shared_ptr<BookViewModel>& bookViewModel,
                                             bool appearanceEnabled)
{
  assertMainThread("FlashcardReviewViewController.populate");
  this->windowManager = windowManager;
  this->flashcardDeckViewModel = flashcardDeckViewModel;
  this->bookViewModel = bookViewModel;
  this->appearanceEnabled = appearanceEnabled;
  loadViewIfNeeded();
  titleLabel()->setStringValue(flashcardDeckViewModel ? flashcardDeckViewModel->deck.title : std::string());
  detailLabel()->setStringValue(bookViewModel ? bookViewModel->getTitle() : std::string());
}
