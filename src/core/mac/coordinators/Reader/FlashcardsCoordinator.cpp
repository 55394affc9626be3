#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"

#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/FigureContextMenuCoordinator.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"

FlashcardsCoordinator::FlashcardsCoordinator(Partners partners) : partners_(std::move(partners)) {}

FlashcardsCoordinator::~FlashcardsCoordinator() = default;

void FlashcardsCoordinator::bindReaderEvents()
{
  assertMainThread("FlashcardsCoordinator.bindReaderEvents");
  if (!figureContextMenuCoordinator_) {
    const auto model = partners_.bookViewModel.lock();
    const bool sideLoaded = model && model->book() && model->book()->isSideLoaded();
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
    std::vector<std::shared_ptr<FlashcardDeckViewModel>> decks;
    if (const auto panel = self->partners_.flashcardPanelCoordinator.lock())
      decks = panel->decks();
    self->figureContextMenuCoordinator_->presentMenu(popupLocation, std::move(decks));
  }));
}

void FlashcardsCoordinator::viewFigureImage()
{
  const auto manager = partners_.windowController.lock();
  const auto model = partners_.bookViewModel.lock();
  if (manager && model && (pendingImageLocation || pendingImagePath))
    manager->openFigureViewer(model, partners_.readerViewModel.lock(), nullptr, model->book(), pendingImageLocation,
                              pendingImagePath, pendingAltText);
  clearPendingFigure();
}

void FlashcardsCoordinator::addFigureToDeck(const std::shared_ptr<FlashcardDeckViewModel>&)
{
  // The new-card flow arrives with the flashcard panel; until then the panel opens.
  if (const auto panel = partners_.flashcardPanelCoordinator.lock())
    if (const auto panels = panel->partners().bookPanelsCoordinator.lock())
      panels->showFlashcardsInWorkbook();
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
  calls.push_back("addTextToDeck " + (deck ? deck->deck.title : std::string("(none)")) + ": " + text);
}
