#include "core/mac/controllers/Reader/Book/BookMenuViewController.h"

#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"

#include <iostream>

BookMenuViewController::BookMenuViewController(const NSCoder& coder) : NSViewController(coder)
{
  addAction(TOCCoordinator::tocTopLevelAction, [this](const std::any& sender) { handleTOCTopLevel(sender); });
  addAction(TOCCoordinator::tocSubLevelAction, [this](const std::any& sender) { handleTOCSubLevel(sender); });
  addAction("showCitations:", [this](const std::any& sender) { showCitations(sender); });
  addAction("showCopyURL:", [this](const std::any& sender) { showCopyURL(sender); });
}

std::optional<bool> BookMenuViewController::validateMenuItem(NSMenuItem& item)
{
  auto panels = bookPanelsCoordinator.lock();
  if (item.action() == TOCCoordinator::tocTopLevelAction)
    return panels && panels->populateTOCMenu(item);
  if (item.action() == TOCCoordinator::tocSubLevelAction)
    return panels && panels->populateTOCGoToMenu(item);
  return NSViewController::validateMenuItem(item);
}

void BookMenuViewController::handleTOCTopLevel(const std::any&)
{
  if (auto panels = bookPanelsCoordinator.lock())
    panels->toggleTOCPanel(true, true);
}

void BookMenuViewController::handleTOCSubLevel(const std::any& sender)
{
  assertMainThread("BookMenuViewController.handleTOCSubLevel");
  const auto* item = std::any_cast<std::shared_ptr<NSObject>>(&sender);
  auto menuItem = item ? std::dynamic_pointer_cast<NSMenuItem>(*item) : nullptr;
  if (!menuItem)
    return;
  const auto* entry = std::any_cast<std::shared_ptr<TableOfContentsItemViewModel>>(&menuItem->representedObject());
  if (!entry || !*entry)
    return;
  const auto location = (*entry)->location();
  if (!location)
    return;
  std::cout << "BookMenuViewController:handleTOCSubLevel navigate to " << location->getCFI() << std::endl;
  if (auto shown = viewer.lock())
    shown->navigate(*location);
}

void BookMenuViewController::showCitations(const std::any&)
{
  auto panels = bookPanelsCoordinator.lock();
  if (panels && panels->tocCoordinator)
    panels->tocCoordinator->showCitations();
}

void BookMenuViewController::showCopyURL(const std::any&)
{
  auto panels = bookPanelsCoordinator.lock();
  if (panels && panels->tocCoordinator)
    panels->tocCoordinator->showCopyURL();
}

void BookMenuViewController::populate(const Collaborators& collaborators)
{
  assertMainThread("BookMenuViewController.populate");
  collaborators_ = collaborators;
  bookPanelsCoordinator = collaborators.bookPanelsCoordinator;
  if (auto lexivane = collaborators.lexivaneCoordinator.lock())
    viewer = lexivane->lexivaneBookVC;
}
