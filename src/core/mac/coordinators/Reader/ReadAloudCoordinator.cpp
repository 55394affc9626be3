#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"

#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/lexivane/books/Book.h"

ReadAloudCoordinator::ReadAloudCoordinator(Partners partners) : partners_(std::move(partners)) {}

void ReadAloudCoordinator::closeReadAloud()
{
  if (const auto reader = partners_.readerViewModel.lock())
    reader->stopReadAloud();
  if (const auto player = ReadAloudPopupWindow::shared())
    player->hide();
}

void ReadAloudCoordinator::showReadAloud(const JQBookLocation&) {}

std::optional<std::string> ReadAloudCoordinator::currentBookId() const
{
  const auto reader = partners_.readerViewModel.lock();
  if (!reader)
    return std::nullopt;
  return reader->bookViewModel->book()->id();
}
