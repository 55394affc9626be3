#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"

#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/views/NSMenuItem.h"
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

void ReadAloudCoordinator::showReadAloud() { calls.push_back("showReadAloud"); }

void ReadAloudCoordinator::performReadAloudMenuItem(NSMenuItem& item)
{
  calls.push_back("performReadAloudMenuItem " + std::to_string(item.tag()));
}

bool ReadAloudCoordinator::validateReadAloudMenuItem(NSMenuItem& item)
{
  calls.push_back("validateReadAloudMenuItem " + std::to_string(item.tag()));
  return item.action() == "handleReadAloudMenu:" && item.tag() >= 0 && item.tag() <= 8;
}

std::optional<std::string> ReadAloudCoordinator::currentBookId() const
{
  const auto reader = partners_.readerViewModel.lock();
  if (!reader)
    return std::nullopt;
  return reader->bookViewModel->book()->id();
}
