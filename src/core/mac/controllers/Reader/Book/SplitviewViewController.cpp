#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"

#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/BookState.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/operators/Throttle.h"

#include <algorithm>

namespace {

constexpr CGFloat initialWidth = 1200;
constexpr CGFloat initialHeight = 800;
constexpr CGFloat closedSide = 85;

struct Side {
  std::shared_ptr<BasicView> outer;
  std::shared_ptr<BasicBox> box;
  std::shared_ptr<BasicView> boxView;
  std::shared_ptr<BasicView> movable;
  std::shared_ptr<NSLayoutConstraint> edge;
  std::shared_ptr<NSLayoutConstraint> width;
};

// outer view > box > box view > movable view, the movable view pinned top and bottom,
// its width a constant and its leading (left) or trailing (right) edge offset by a
// constant that is 0 at rest.
Side makeSide(bool left)
{
  Side side;
  side.outer = make<BasicView>(NSRect{0, 0, closedSide, initialHeight});
  side.box = make<BasicBox>(NSRect{0, 0, closedSide, initialHeight});
  side.box->setBoxType(NSBoxType::custom);
  side.box->setBorderWidth(0);
  side.box->setContentViewMargins({0, 0});
  side.box->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  side.boxView = make<BasicView>(NSRect{0, 0, closedSide, initialHeight});
  side.box->setContentView(side.boxView);
  side.outer->addSubview(side.box);
  side.movable = make<BasicView>(NSRect{0, 0, BasicSplitView::defaultPanelWidth, initialHeight});
  side.movable->setTranslatesAutoresizingMaskIntoConstraints(false);
  side.boxView->addSubview(side.movable);
  side.edge = left ? side.movable->leadingAnchor().constraintEqualTo(side.boxView->leadingAnchor())
                   : side.boxView->trailingAnchor().constraintEqualTo(side.movable->trailingAnchor());
  side.width = side.movable->widthAnchor().constraintEqualToConstant(BasicSplitView::defaultPanelWidth);
  NSLayoutConstraint::activate({side.edge, side.width,
                                side.movable->topAnchor().constraintEqualTo(side.boxView->topAnchor()),
                                side.movable->bottomAnchor().constraintEqualTo(side.boxView->bottomAnchor())});
  return side;
}

} // namespace

SplitviewViewController::SplitviewViewController(const NSCoder& coder) : NSViewController(coder) {}

SplitviewViewController::~SplitviewViewController() = default;

void SplitviewViewController::loadView()
{
  splitViewTopView_ = make<BasicView>(NSRect{0, 0, initialWidth, initialHeight});
  auto split = make<BasicSplitView>(NSCoder{});
  split->setFrame({0, 0, initialWidth, initialHeight});
  split->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  const Side left = makeSide(true);
  const Side right = makeSide(false);
  auto center = make<BasicView>(NSRect{0, 0, initialWidth - 2 * closedSide, initialHeight});
  split->addSubview(left.outer);
  split->addSubview(center);
  split->addSubview(right.outer);
  split->adjustSubviews();
  splitViewTopView_->addSubview(split);
  splitView_ = split;
  panes_ = {left.outer,  left.box,  left.boxView,  left.movable,  left.edge,  left.width, center,
            right.outer, right.box, right.boxView, right.movable, right.edge, right.width};
  setView(splitViewTopView_);
}

void SplitviewViewController::configure(const std::shared_ptr<BookPanelsCoordinator>& coordinator,
                                        const std::shared_ptr<ViewerBookViewController>& viewer,
                                        const std::shared_ptr<BookState>& bookState,
                                        std::shared_ptr<NSColor> tintColor,
                                        std::shared_ptr<NSColor> hoverBackgroundColor, CGFloat width, CGFloat height)
{
  loadViewIfNeeded();
  bookPanelsCoordinator_ = coordinator;
  lexivaneBookVC_ = viewer;
  bookState_ = bookState;
  auto split = splitView();
  // The split view follows its top view by its autoresizing mask, so both take the size.
  view()->setFrameSize({width, height});
  split->setFrameSize({width, height});
  split->configure(std::dynamic_pointer_cast<BasicSplitViewProtocol>(shared_from_this()), panes_,
                   std::move(tintColor), std::move(hoverBackgroundColor), bookState);
  bindSplitView();
}

void SplitviewViewController::bindSplitView()
{
  subscriptions_.clear();
  auto split = splitView();
  std::weak_ptr<SplitviewViewController> weakSelf =
      std::static_pointer_cast<SplitviewViewController>(shared_from_this());
  auto storeWidths = [&](const Published<std::optional<CGFloat>>& source, void (BookState::*store)(double)) {
    source.publisher()
        .throttle(widthStoreInterval, true)
        .distinctUntilChanged()
        .sink([weakSelf, store](const std::optional<CGFloat>& width) {
          auto self = weakSelf.lock();
          auto state = self ? self->bookState_.lock() : nullptr;
          if (width && state)
            (state.get()->*store)(*width);
        })
        .store(subscriptions_);
  };
  storeWidths(split->saveIndexPanelVisibleSize, &BookState::setTocWidth);
  storeWidths(split->saveDetailsPanelVisibleSize, &BookState::setPanelWidth);
  split->splittersState.publisher()
      .sink([weakSelf](const BasicSplitView::Sizabilities& state) {
        if (auto self = weakSelf.lock())
          self->splittersState = state;
      })
      .store(subscriptions_);
  auto republish = [&](const Published<std::optional<bool>>& source,
                       Published<std::optional<bool>> SplitviewViewController::*target) {
    source.publisher()
        .sink([weakSelf, target](const std::optional<bool>& visible) {
          if (auto self = weakSelf.lock())
            (self.get()->*target) = visible;
        })
        .store(subscriptions_);
  };
  republish(split->indexPanelVisible, &SplitviewViewController::indexPanelVisible);
  republish(split->detailsPanelVisible, &SplitviewViewController::detailsPanelVisible);
}

void SplitviewViewController::viewWillLayout()
{
  auto split = splitView();
  if (!split || !split->delegate())
    return;
  split->changePanelWidths(true, false, {}, split->indexPanelWidth(), split->detailsPanelWidth());
}

bool SplitviewViewController::isGutterExpanded() const { return splitView()->gutterExpanded(); }

CGFloat SplitviewViewController::tocWidth()
{
  auto state = bookState_.lock();
  return state ? state->tocWidth() : BasicSplitView::defaultPanelWidth;
}

CGFloat SplitviewViewController::panelWidth()
{
  auto state = bookState_.lock();
  return state ? state->panelWidth() : BasicSplitView::defaultPanelWidth;
}

void SplitviewViewController::removeChildPanel(const std::shared_ptr<NSViewController>& viewController)
{
  const auto& kids = children();
  if (std::find(kids.begin(), kids.end(), viewController) == kids.end())
    return;
  if (viewController->isViewLoaded())
    viewController->view()->removeFromSuperview();
  viewController->removeFromParent();
}

void SplitviewViewController::addChildPanel(const std::shared_ptr<NSViewController>& viewController)
{
  const auto& kids = children();
  if (std::find(kids.begin(), kids.end(), viewController) == kids.end())
    addChild(viewController);
}

void SplitviewViewController::beginAnimatedResize()
{
  if (auto viewer = lexivaneBookVC_.lock())
    viewer->beginAnimatedResize();
}

// The book's page takes the keyboard, as a click on it does.
void SplitviewViewController::focusBook()
{
  const auto viewer = lexivaneBookVC_.lock();
  const auto window = view()->window();
  if (viewer && window && viewer->view()->window() == window)
    window->makeFirstResponder(viewer->view());
}

void SplitviewViewController::endAnimatedResizeSoon()
{
  auto self = std::static_pointer_cast<SplitviewViewController>(shared_from_this());
  MainScheduler::main().schedule(endAnimatedResizeDelay, [self] {
    if (auto viewer = self->lexivaneBookVC_.lock())
      viewer->endAnimatedResize();
  });
}
