#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"


ReadAloudCoordinator::ReadAloudCoordinator(Partners partners) : partners_(std::move(partners)) {}

void ReadAloudCoordinator::closeReadAloud() {}

void ReadAloudCoordinator::showReadAloud(const JQBookLocation&) {}

std::optional<std::string> ReadAloudCoordinator::currentBookId() const
{
  return std::nullopt;
}
