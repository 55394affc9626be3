#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"

BookPanelsCoordinator::BookPanelsCoordinator(std::shared_ptr<BookViewModel> bookViewModel,
                                             const std::shared_ptr<ViewerBookViewController>& viewer,
                                             std::shared_ptr<BookState> bookState)
    : bookViewModel_(std::move(bookViewModel)), viewer_(viewer), bookState_(std::move(bookState))
{
}

BookPanelsCoordinator::~BookPanelsCoordinator() = default;

void BookPanelsCoordinator::start(NSSize, const std::string& appTitleAndVersion, bool)
{
  tocCoordinator = std::make_shared<TOCCoordinator>(appTitleAndVersion, bookViewModel_, viewer_.lock(), bookState_,
                                                    shared_from_this());
  tocCoordinator->start();
}

void BookPanelsCoordinator::tearDown()
{
  if (tocCoordinator)
    tocCoordinator->clearTOCItem();
}

bool BookPanelsCoordinator::populateTOCMenu(NSMenuItem& item)
{
  return tocCoordinator && tocCoordinator->populateTOCMenu(item);
}

bool BookPanelsCoordinator::populateTOCGoToMenu(NSMenuItem& item)
{
  return tocCoordinator && tocCoordinator->populateTOCSubmenu(item);
}

const std::shared_ptr<SplitviewViewController>& BookPanelsCoordinator::splitviewVC()
{
  if (!splitviewVC_) {
    if (!bookStoryboard_)
      bookStoryboard_ = make<NSStoryboard>("Book");
    splitviewVC_ = instantiateControllerOrFail<SplitviewViewController>(*bookStoryboard_);
  }
  return splitviewVC_;
}

void BookPanelsCoordinator::setIndexPanel(const std::shared_ptr<ShowPanelViewController>& viewController,
                                          const std::string& title, bool open)
{
  if (auto split = splitviewVC()->splitView())
    split->setIndexPanel(viewController, title, open);
}

void BookPanelsCoordinator::toggleTOCPanel(bool open, bool animate)
{
  if (auto split = splitviewVC()->splitView())
    split->toggleIndexPanel(open, animate);
}
