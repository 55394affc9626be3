#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"

#include "core/shared/viewmodels/FlashcardDeckViewModel.h"

FlashcardsCoordinator::FlashcardsCoordinator(Partners partners) : partners_(std::move(partners)) {}

FlashcardsCoordinator::~FlashcardsCoordinator() = default;

void FlashcardsCoordinator::bindReaderEvents() {}

void FlashcardsCoordinator::addTextToDeck(const std::shared_ptr<FlashcardDeckViewModel>& deck, const std::string& text)
{
  calls.push_back("addTextToDeck " + (deck ? deck->deck.title : std::string("(none)")) + ": " + text);
}
