#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"

#include "core/mac/controllers/Reader/PlaceholderScreen.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

void FigureViewerViewController::loadView()
{
  const auto screen = makePlaceholderScreen(640, 480);
  setView(screen.root);
  titleLabel_ = screen.title;
  detailLabel_ = screen.detail;
}

void FigureViewerViewController::configure(const std::shared_ptr<NSWindowController>& windowController,
                                           const std::shared_ptr<BookViewModel>& bookViewModel,
                                           const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                           const std::shared_ptr<FigureViewModel>& anotherFigureViewModel,
                                           const std::shared_ptr<Book>& book,
                                           const std::optional<JQBookLocation>& imageLocation,
                                           const std::optional<std::string>& imagePath,
                                           const std::optional<std::string>& altText)
{
  assertMainThread("FigureViewerViewController.configure");
  this->windowController = windowController;
  this->bookViewModel = bookViewModel;
  this->readerViewModel = readerViewModel;
  this->anotherFigureViewModel = anotherFigureViewModel;
  this->book = book;
  this->imageLocation = imageLocation;
  this->imagePath = imagePath;
  this->altText = altText;
  loadViewIfNeeded();
  const std::string bookTitle = bookViewModel ? bookViewModel->getTitle() : std::string();
  const std::string title = altText && !altText->empty()
                                ? String::format(NSLocalizedString("Alt Text: [%@]"), *altText)
                                : String::format(NSLocalizedString("Figure in book: %@"), bookTitle);
  titleLabel()->setStringValue(title);
  detailLabel_.lock()->setStringValue(bookTitle);
  if (auto window = view()->window())
    window->setTitle(title);
}
