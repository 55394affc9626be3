#include "platform/appkit/text/NSTextStorage.h"

#include "platform/appkit/text/NSLayoutManager.h"

NSTextStorage::~NSTextStorage()
{
  for (const auto& manager : layoutManagers_)
    manager->setTextStorage(nullptr);
}

void NSTextStorage::addLayoutManager(std::shared_ptr<NSLayoutManager> layoutManager)
{
  if (auto previous = layoutManager->textStorage(); previous && previous != this)
    std::erase(previous->layoutManagers_, layoutManager);
  layoutManager->setTextStorage(this);
  layoutManagers_.push_back(std::move(layoutManager));
}

void NSTextStorage::didEdit()
{
  for (const auto& manager : layoutManagers_)
    manager->invalidateLayout();
}
