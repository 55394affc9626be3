#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"

FlashcardsCoordinator::FlashcardsCoordinator(Partners partners) : partners_(std::move(partners)) {}

FlashcardsCoordinator::~FlashcardsCoordinator() = default;

void FlashcardsCoordinator::bindReaderEvents() {}
