#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"

#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"

bool ReadAloudPopupWindow::isShowingBook(const std::optional<std::string>& id) const
{
  if (!id)
    return false;
  const auto coordinator = readAloudCoordinator.lock();
  if (!coordinator)
    return false;
  const auto shown = coordinator->currentBookId();
  return shown && *shown == *id;
}
