#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/operators/ReceiveOnMain.h"

#include <iostream>

BookPanelsCoordinator::BookPanelsCoordinator(Partners partners)
    : bookViewModel_(partners.bookViewModel), viewer_(partners.viewer), bookState_(partners.bookState),
      partners_(std::move(partners))
{
}

BookPanelsCoordinator::~BookPanelsCoordinator() = default;

void BookPanelsCoordinator::start(NSSize windowSize, const std::string& appTitleAndVersion, bool)
{
  assertMainThread("BookPanelsCoordinator.start");
  auto viewer = viewer_.lock();
  if (!viewer) {
    logDebug("BookPanelsCoordinator:start - lexivaneBookVC nil");
    return;
  }
  splitviewVC()->configure(shared_from_this(), viewer, bookState_, paletteThemeColor6A(),
                           paletteHoverBackgroundColor(), windowSize.width, windowSize.height);
  tocCoordinator = std::make_shared<TOCCoordinator>(appTitleAndVersion, bookViewModel_, viewer, bookState_,
                                                    shared_from_this());
  tocCoordinator->start();
  const std::weak_ptr<BookPanelsCoordinator> weakSelf = shared_from_this();
  subscriptions_.push_back(tocCoordinator->pageLabels.receiveOnMain().sink(
      weakSelf, [](BookPanelsCoordinator& self, const PageLabels& labels) { self.pageLabels.send(labels); }));
  installReaderViewController(viewer);
}

void BookPanelsCoordinator::installReaderViewController(const std::shared_ptr<ViewerBookViewController>& viewer)
{
  if (auto installed = readerViewController_.lock())
    installed->view()->removeFromSuperview();
  readerViewController_ = viewer;
  const auto& container = bookContainerVC();
  if (auto contents = container->contentsView()) {
    const auto& view = viewer->view();
    if (contents->subviews().empty())
      contents->addSubview(view);
    else
      contents->addSubview(view, NSWindowOrderingMode::below, contents->subviews().front());
    container->addChild(viewer);
    view->setFrame({0, 0, contents->frame().size.width, contents->frame().size.height});
    addFullViewConstraints(view, contents);
  }
  if (auto split = splitviewVC()->splitView())
    split->presentInCenterPanel(container);
}

void BookPanelsCoordinator::embedSplitview(const std::shared_ptr<NSViewController>& parent,
                                           const std::shared_ptr<NSView>& view)
{
  const auto& host = splitviewVC();
  parent->addChild(host);
  view->addSubview(host->view());
  host->view()->setFrameSize(view->frame().size);
  addFullViewConstraints(host->view(), view);
}

void BookPanelsCoordinator::restoreTrailingPanel() {}

void BookPanelsCoordinator::onOpenBook(const std::shared_ptr<JQLink>&, const std::optional<JQBookLocation>& location,
                                       const std::optional<std::string>&, std::optional<TrailingPanelType>)
{
  assertMainThread("BookPanelsCoordinator.onOpenBook");
  auto viewer = viewer_.lock();
  if (location && viewer) {
    std::cout << "BookPanelsCoordinator:onOpenBook navigate to " << location->getCFI() << std::endl;
    viewer->navigate(*location);
  }
}

void BookPanelsCoordinator::setPanelsAccessibilityRolesHidden(bool) {}

void BookPanelsCoordinator::tearDown()
{
  if (tocCoordinator)
    tocCoordinator->clearTOCItem();
  if (auto viewer = viewer_.lock())
    viewer->viewWillDisappear();
}

bool BookPanelsCoordinator::populateTOCMenu(NSMenuItem& item)
{
  return tocCoordinator && tocCoordinator->populateTOCMenu(item);
}

bool BookPanelsCoordinator::populateTOCGoToMenu(NSMenuItem& item)
{
  return tocCoordinator && tocCoordinator->populateTOCSubmenu(item);
}

const std::shared_ptr<NSStoryboard>& BookPanelsCoordinator::bookStoryboard()
{
  if (!bookStoryboard_)
    bookStoryboard_ = make<NSStoryboard>("Book");
  return bookStoryboard_;
}

const std::shared_ptr<SplitviewViewController>& BookPanelsCoordinator::splitviewVC()
{
  if (!splitviewVC_)
    splitviewVC_ = instantiateControllerOrFail<SplitviewViewController>(*bookStoryboard());
  return splitviewVC_;
}

const std::shared_ptr<BookContainerViewController>& BookPanelsCoordinator::bookContainerVC()
{
  if (!bookContainerVC_) {
    bookContainerVC_ = instantiateControllerOrFail<BookContainerViewController>(*bookStoryboard());
    bookContainerVC_->loadViewIfNeeded();
  }
  return bookContainerVC_;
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
