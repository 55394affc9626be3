#include "core/mac/controllers/Library/ViewPanel/PanelHolderViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Library/ViewPanel/PanelFrame.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookInfoView.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSHostingController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/reactive/operators/Merge.h"

namespace {

constexpr CGFloat holderWidth = 420;
constexpr CGFloat progressSize = 60;

// The first view of the tree, in tree order, that can take the keyboard focus.
std::shared_ptr<NSView> firstKeyView(const std::shared_ptr<NSView>& view)
{
  if (view->canBecomeKeyView())
    return view;
  for (const auto& subview : view->subviews())
    if (auto found = firstKeyView(subview))
      return found;
  return nullptr;
}

} // namespace

PanelHolderViewController::PanelHolderViewController(const NSCoder& coder)
    : NSViewController(coder), dropShadow_(std::make_shared<NSShadow>())
{
}

PanelHolderViewController::~PanelHolderViewController() = default;

// The scene: the panel's frame at the trailing edge of the page, the close area over
// the rest of it; in the frame the hosted view, and the progress view in its middle.
void PanelHolderViewController::loadView()
{
  const auto [root, closeArea, box, boxView] = makePanelFrame(holderWidth);
  auto scroll = make<NSScrollView>(NSRect{0, 0, holderWidth, 700});
  scroll->setDrawsBackground(false);
  scroll->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  boxView->addSubview(scroll);
  auto body = make<BasicView>(NSRect{0, 0, holderWidth, 700});
  body->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  boxView->addSubview(body);
  auto progress = make<BasicView>(NSRect{(holderWidth - progressSize) / 2, 350, progressSize, progressSize});
  progress->setTranslatesAutoresizingMaskIntoConstraints(false);
  boxView->addSubview(progress);
  auto progressWidth = progress->widthAnchor().constraintEqualToConstant(progressSize);
  auto progressHeight = progress->heightAnchor().constraintEqualToConstant(progressSize);
  NSLayoutConstraint::activate({
      progress->centerXAnchor().constraintEqualTo(boxView->centerXAnchor()),
      progress->centerYAnchor().constraintEqualTo(boxView->centerYAnchor()),
      progressWidth,
      progressHeight,
  });
  theView_ = root;
  setView(root);
  outerBox_ = box;
  closeViewView_ = closeArea;
  panelInfoScrollView_ = scroll;
  panelInfoView_ = body;
  progressView_ = progress;
  progressViewWidthConstraint_ = progressWidth;
  progressViewHeightConstraint_ = progressHeight;
}

void PanelHolderViewController::viewDidLoad()
{
  assertMainThread("PanelHolderViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  dropShadow_->setShadowColor(NSColor::colorWithCalibratedWhite(0, 0.3));
  closeViewView()->setBackgroundColor(NSColor::clear());
  theView_->setBackgroundColor(NSColor::clear());
  dropShadow_->setShadowOffset({-4, 0});
  dropShadow_->setShadowBlurRadius(14);
  panelInfoView()->setShadow(dropShadow_);
  const auto& indicator = progressIndicatorVC();
  indicator->install(progressView(), std::nullopt, progressViewWidthConstraint_.get(),
                     progressViewHeightConstraint_.get(), 1.0);
  if (indicator->parentView()) {
    indicator->setVisible(false);
    indicator->stopAnimating();
  }
}

NSStoryboard& PanelHolderViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

const std::shared_ptr<ProgressIndicatorViewController>& PanelHolderViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(commonStoryboard());
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}

void PanelHolderViewController::populate(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                         const std::shared_ptr<ContainerCoordinator>& containerCoordinator,
                                         const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel)
{
  libraryCoordinator_ = libraryCoordinator;
  containerCoordinator_ = containerCoordinator;
  libraryViewModel_ = libraryViewModel;
}

void PanelHolderViewController::showBook(const std::shared_ptr<BookViewModel>& book)
{
  assertMainThread("PanelHolderViewController.showBook");
  bookViewModel_ = book;
  bindCloseEvents();
  if (const auto shown = bookViewModel())
    showBookInfo(shown);
}

void PanelHolderViewController::bindCloseEvents()
{
  subscriptions_.clear();
  const std::weak_ptr<PanelHolderViewController> self =
      std::static_pointer_cast<PanelHolderViewController>(shared_from_this());
  Observable<void>::merge(closeViewView()->pressed(), panelInfoView()->pressed())
      .sink(self, [](PanelHolderViewController& holder) { holder.closePanel(); })
      .store(subscriptions_);
  theView_->setOverrideEscapeHandling(true);
  panelInfoView()->setOverrideEscapeHandling(true);
  Observable<void>::merge(theView_->escapePressed(), panelInfoView()->escapePressed())
      .sink(self, [](PanelHolderViewController& holder) { holder.closePanel(); })
      .store(subscriptions_);
}

void PanelHolderViewController::closePanel()
{
  if (const auto library = libraryCoordinator_.lock())
    library->closeInfoPanel(true, true);
}

void PanelHolderViewController::showBookInfo(const std::shared_ptr<BookViewModel>& book)
{
  const auto library = libraryViewModel_.lock();
  if (!library)
    return;
  detailsViewHost_ =
      std::make_shared<NSHostingController>(std::make_shared<BookInfoView>(book, library, libraryCoordinator_.lock()));
  const auto body = panelInfoView();
  for (const auto& subview : std::vector(body->subviews()))
    subview->removeFromSuperview();
  const auto hosted = detailsViewHost_->view();
  hosted->setFrameSize(body->frame().size);
  body->addSubview(hosted);
  addFullViewConstraints(hosted, body);
}

void PanelHolderViewController::panelDidAppear()
{
  assertMainThread("PanelHolderViewController.panelDidAppear");
  if (const auto window = view()->window()) {
    window->makeKeyWindow();
    // A view controller cannot take the focus here: the hosted view's first key view does.
    if (detailsViewHost_)
      if (const auto first = firstKeyView(detailsViewHost_->view()))
        window->makeFirstResponder(first);
  }
  outerBox()->setAccessibilityLabel(NSLocalizedString("Book Information"));
  const auto self = std::static_pointer_cast<PanelHolderViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(announceDelay, [self] { self->announceBookInformation(); });
}

void PanelHolderViewController::announceBookInformation()
{
  const auto book = bookViewModel();
  announce(String::format(NSLocalizedString("Showing book information for %@"), book ? book->getTitle() : ""));
}

void PanelHolderViewController::collectRotorItems()
{
  const auto rotors = rotorHandlerDelegate.lock();
  if (!rotors)
    return;
  rotors->clearCurrentItems();
  if (const auto box = outerBox())
    rotors->addHeadingItem(box);
}
