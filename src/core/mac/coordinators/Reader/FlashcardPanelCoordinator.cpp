#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"

#include "core/mac/controllers/Reader/Flashcards/WorkbookFlashcardsViewController.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/appkit/views/make.h"

FlashcardPanelCoordinator::FlashcardPanelCoordinator(Partners partners) : partners_(std::move(partners)) {}

FlashcardPanelCoordinator::~FlashcardPanelCoordinator() = default;

void FlashcardPanelCoordinator::refresh() {}

const std::shared_ptr<WorkbookFlashcardsViewController>& FlashcardPanelCoordinator::workbookFlashcardsVC()
{
  if (!workbookFlashcardsVC_) {
    workbookFlashcardsVC_ = make<WorkbookFlashcardsViewController>(NSCoder{});
    workbookFlashcardsVC_->loadViewIfNeeded();
  }
  return workbookFlashcardsVC_;
}
