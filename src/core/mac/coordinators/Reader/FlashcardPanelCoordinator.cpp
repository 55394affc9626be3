#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"

#include "core/shared/viewmodels/FlashcardDeckViewModel.h"

FlashcardPanelCoordinator::FlashcardPanelCoordinator(Partners partners) : partners_(std::move(partners)) {}

FlashcardPanelCoordinator::~FlashcardPanelCoordinator() = default;

void FlashcardPanelCoordinator::refresh() {}
