#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"

#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/FigureContextMenuCoordinator.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"

FlashcardsCoordinator::FlashcardsCoordinator(Partners partners) : partners_(std::move(partners)) {}

FlashcardsCoordinator::~FlashcardsCoordinator() = default;

void FlashcardsCoordinator::start() { bindReaderEvents(); }

void FlashcardsCoordinator::bindReaderEvents()
{
  assertMainThread("FlashcardsCoordinator.bindReaderEvents");
  const auto model = partners_.bookViewModel.lock();
  if (!figureContextMenuCoordinator_ && model) {
    const bool sideLoaded = model->book() && model->book()->isSideLoaded();
    figureContextMenuCoordinator_ = std::make_shared<FigureContextMenuCoordinator>(
        sideLoaded, shared_from_this(), partners_.flashcardsEnabled);
    figureContextMenuCoordinator_->didMake();
  }
  subscriptions_.clear();
  const auto delegate = partners_.readerDelegate.lock();
  if (!delegate)
    return;
  const std::weak_ptr<FlashcardsCoordinator> weak = shared_from_this();
  subscriptions_.push_back(delegate->imageSelected().sink([weak](const BookReaderDelegate::ImageSelection& selection) {
    const auto self = weak.lock();
    if (!self)
      return;
    const auto& [location, path, altText, popupLocation] = selection;
    self->pendingImageLocation = location;
    self->pendingImagePath = path;
    self->pendingAltText = altText;
    if (!self->figureContextMenuCoordinator_)
      return;
    std::vector<std::shared_ptr<FlashcardDeckViewModel>> decks;
    if (const auto panel = self->partners_.flashcardPanelCoordinator.lock())
      decks = panel->decks();
    self->figureContextMenuCoordinator_->presentMenu(popupLocation, std::move(decks));
  }));
}

void FlashcardsCoordinator::viewFigureImage()
{
  assertMainThread("FlashcardsCoordinator.viewFigureImage");
  const auto model = partners_.bookViewModel.lock();
  if (!model)
    return;
  const auto manager = partners_.windowController.lock();
  if (manager && pendingImageLocation && pendingImagePath && pendingAltText)
    manager->openFigureViewer(model, partners_.readerViewModel.lock(), nullptr, model->book(), pendingImageLocation,
                              pendingImagePath, pendingAltText);
  clearPendingFigure();
}

namespace {

void showFlashcardsInWorkbook(const std::weak_ptr<ReaderCoordinator>& reader)
{
  if (const auto coordinator = reader.lock())
    if (const auto panels = coordinator->bookPanelsCoordinator)
      panels->showFlashcardsInWorkbook();
}

} // namespace

void FlashcardsCoordinator::addFigureToDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck)
{
  assertMainThread("FlashcardsCoordinator.addFigureToDeck");
  if (const auto panel = partners_.flashcardPanelCoordinator.lock()) {
    showFlashcardsInWorkbook(partners_.readerCoordinator);
    if (pendingImageLocation && pendingImagePath && pendingAltText)
      panel->setPendingFigure(deck, *pendingImageLocation, *pendingImagePath, *pendingAltText);
  }
  clearPendingFigure();
}

void FlashcardsCoordinator::clearPendingFigure()
{
  pendingImageLocation.reset();
  pendingImagePath.reset();
  pendingAltText.reset();
}

void FlashcardsCoordinator::addTextToDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck, const std::string& text)
{
  assertMainThread("FlashcardsCoordinator.addTextToDeck");
  showFlashcardsInWorkbook(partners_.readerCoordinator);
  if (const auto panel = partners_.flashcardPanelCoordinator.lock())
    panel->setPendingText(deck, text);
}

void FlashcardsCoordinator::closeFlashcardReview()
{
  const auto model = partners_.bookViewModel.lock();
  const auto manager = partners_.windowController.lock();
  if (model && manager)
    manager->closeFlashcardReview(model);
}
