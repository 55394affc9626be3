#include "core/mac/controllers/Reader/Search/SearchViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

namespace {
constexpr CGFloat cardInset = 8;
constexpr CGFloat closeSize = 24;
constexpr CGFloat boxInset = 16;
} // namespace

SearchViewController::SearchViewController(const NSCoder& coder)
    : NSViewController(coder), truncatingParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

SearchViewController::~SearchViewController() = default;

void SearchViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 360, 640});
  auto border = make<BasicView>(NSRect{cardInset, cardInset, 344, 624});
  auto inner = make<BasicView>(NSRect{0, 0, 344, 624});
  auto header = NSTextField::labelWithString("");
  auto close = make<BasicButton>(NSRect{0, 0, closeSize, closeSize});
  close->setBordered(false);
  auto box = make<BasicBox>(NSRect{0, 0, 312, SearchBoxViewController::collapsedHeight});
  // A plain frame: a titled box would paint its grey ground and rule below the open list.
  box->setBoxType(NSBoxType::custom);
  auto boxView = make<FlippedBasicView>(NSRect{0, 0, 312, SearchBoxViewController::collapsedHeight});
  auto content = make<BasicView>(NSRect{0, 0, 344, 500});
  auto progress = make<BasicView>(NSRect{0, 0, 60, 20});

  border->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(border);
  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  border->addSubview(inner);
  // The search box's drop-down lies over the content area, so it comes last.
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(close), std::shared_ptr<NSView>(content),
        std::shared_ptr<NSView>(progress), std::shared_ptr<NSView>(box)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(view);
  }
  boxView->setTranslatesAutoresizingMaskIntoConstraints(false);
  box->addSubview(boxView);
  auto boxHeight = box->heightAnchor().constraintEqualToConstant(SearchBoxViewController::collapsedHeight);
  auto progressWidth = progress->widthAnchor().constraintEqualToConstant(60);
  auto progressHeight = progress->heightAnchor().constraintEqualToConstant(20);
  NSLayoutConstraint::activate({
      border->topAnchor().constraintEqualTo(root->topAnchor(), cardInset),
      border->leadingAnchor().constraintEqualTo(root->leadingAnchor(), cardInset),
      border->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -cardInset),
      border->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -cardInset),
      inner->topAnchor().constraintEqualTo(border->topAnchor(), 1),
      inner->leadingAnchor().constraintEqualTo(border->leadingAnchor(), 1),
      inner->trailingAnchor().constraintEqualTo(border->trailingAnchor(), -1),
      inner->bottomAnchor().constraintEqualTo(border->bottomAnchor(), -1),
      header->topAnchor().constraintEqualTo(inner->topAnchor(), 12),
      header->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), boxInset),
      header->trailingAnchor().constraintEqualTo(close->leadingAnchor(), -8),
      close->topAnchor().constraintEqualTo(inner->topAnchor(), 18),
      close->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -14),
      close->widthAnchor().constraintEqualToConstant(closeSize),
      close->heightAnchor().constraintEqualToConstant(closeSize),
      box->topAnchor().constraintEqualTo(inner->topAnchor(), 60),
      box->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), boxInset),
      box->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -boxInset),
      boxHeight,
      boxView->topAnchor().constraintEqualTo(box->topAnchor()),
      boxView->leadingAnchor().constraintEqualTo(box->leadingAnchor()),
      boxView->trailingAnchor().constraintEqualTo(box->trailingAnchor()),
      boxView->bottomAnchor().constraintEqualTo(box->bottomAnchor()),
      content->topAnchor().constraintEqualTo(inner->topAnchor(), 60 + SearchBoxViewController::collapsedHeight + 12),
      content->leadingAnchor().constraintEqualTo(inner->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(inner->trailingAnchor()),
      content->bottomAnchor().constraintEqualTo(inner->bottomAnchor(), -8),
      progress->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
      progress->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
      progressWidth,
      progressHeight,
  });
  theView_ = root;
  borderView_ = border;
  innerView_ = inner;
  headerLabel_ = header;
  closePanelButton_ = close;
  searchBox_ = box;
  searchBoxView_ = boxView;
  searchBoxHeightConstraint_ = boxHeight;
  contentView_ = content;
  progressView_ = progress;
  progressViewWidthConstraint_ = progressWidth;
  progressViewHeightConstraint_ = progressHeight;
  setView(root);
}

void SearchViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  headerLabel()->setBackgroundColor(paletteAllOnes());
  theView()->setBackgroundColor(paletteTOCBackground());
  const auto border = borderView();
  border->setBackgroundColor(paletteAllOnes());
  border->setBorderColor(paletteAllOnes());
  border->setShadowColor(paletteDropShadowStyle10Percent());
  innerView()->setBackgroundColor(paletteAllOnes());
  contentView()->setBackgroundColor(paletteAllOnes());
  searchBoxHeightConstraint()->setConstant(SearchBoxViewController::collapsedHeight);
  const auto box = searchBox();
  box->setBackgroundColor(NSColor::clear());
  box->setBorderWidth(0);
  box->setAccessibilityLabel(NSLocalizedString("Search book"));
  box->setAccessibilityHelp(std::nullopt);
  box->setAcceptsFirst(false);
  searchBoxView()->setBackgroundColor(NSColor::clear());
  closePanelButton()->setImage(NSImage::imageNamed("IconsMiscellaneousx small"));
  truncatingParagraphStyle_->setAlignment(NSTextAlignment::left);
  truncatingParagraphStyle_->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  border->setCornerRadius(8);
  border->setBorderWidth(1);
  border->setShadow(std::make_shared<NSShadow>());
  border->setShadowOpacity(0.8f);
  border->setShadowOffset({0, 0});
  border->setShadowRadius(6);
  progressIndicatorVC()->install(progressView(), std::nullopt, progressViewWidthConstraint_.get(),
                                 progressViewHeightConstraint_.get(), 1.0);
  showProgress(true);
}

NSStoryboard& SearchViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

NSStoryboard& SearchViewController::searchStoryboard()
{
  if (!searchStoryboard_)
    searchStoryboard_ = make<NSStoryboard>("Search");
  return *searchStoryboard_;
}

const std::shared_ptr<ProgressIndicatorViewController>& SearchViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(commonStoryboard());
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}

const std::shared_ptr<SearchBoxViewController>& SearchViewController::searchBoxViewController()
{
  if (!searchBoxViewController_) {
    searchBoxViewController_ = instantiateControllerOrFail<SearchBoxViewController>(searchStoryboard());
    searchBoxViewController_->loadViewIfNeeded();
  }
  return searchBoxViewController_;
}

void SearchViewController::configure(const NSAttributedString& header, const std::string& placeholder,
                                     const std::shared_ptr<SearchCoordinator>& coordinator,
                                     std::function<void()> searchFocusedMethod,
                                     std::function<void()> searchCanceledMethod, std::function<void()> panelCloseMethod,
                                     const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  assertMainThread("SearchViewController.configure");
  loadViewIfNeeded();
  panelCloseMethod_ = std::move(panelCloseMethod);
  searchCoordinatorDelegate_ = coordinator;
  const auto label = headerLabel();
  label->setAttributedStringValue(header);
  label->setAccessibilityRole(NSLocalizedString("heading level 1"));
  label->setAccessibilityLabel(header.string());

  const std::weak_ptr<SearchViewController> weakSelf =
      std::static_pointer_cast<SearchViewController>(shared_from_this());
  const auto searchBox = searchBoxViewController();
  searchBox->configure(
      placeholder, NSLocalizedString("Search for %@"), std::nullopt, std::nullopt, std::nullopt,
      std::move(searchFocusedMethod), std::move(searchCanceledMethod),
      [weakSelf](const std::string& term, bool) {
        if (const auto panel = weakSelf.lock())
          if (const auto coordinator = panel->searchCoordinatorDelegate())
            coordinator->performBookSearch(term);
      },
      [weakSelf](CGFloat height) {
        const auto panel = weakSelf.lock();
        const auto constraint = panel ? panel->searchBoxHeightConstraint() : nullptr;
        if (!constraint)
          return;
        NSAnimationContext::runAnimationGroup(
            [constraint, height](NSAnimationContext& context) {
              context.setDuration(0.3);
              constraint->animator().setConstant(height);
            },
            [constraint, height] { constraint->setConstant(height); });
      },
      [weakSelf](const std::string& text) {
        if (const auto panel = weakSelf.lock())
          if (const auto coordinator = panel->searchCoordinatorDelegate())
            coordinator->setTypeAheadQuery(text);
      },
      [weakSelf](const TypeAheadResults& result) {
        const auto* place = std::get_if<TypeAheadResults::Location>(&result.resultType);
        const auto panel = weakSelf.lock();
        if (!place || !place->location || !panel)
          return;
        if (const auto coordinator = panel->searchCoordinatorDelegate())
          coordinator->navigate(*place->location);
      },
      libraryCoordinator);
  addChild(searchBox);
  const auto container = searchBoxView();
  const auto boxView = searchBox->view();
  boxView->setFrameSize(container->frame().size);
  boxView->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(boxView);
  addFullViewConstraints(boxView, container);
  closePanelButton()->setAccessibilityLabel(String::format(NSLocalizedString("Close %@ Panel"), header.string()));
  bindInputs();
}

void SearchViewController::bindInputs()
{
  subscriptions_.clear();
  const std::weak_ptr<SearchViewController> weakSelf =
      std::static_pointer_cast<SearchViewController>(shared_from_this());
  subscriptions_.push_back(closePanelButton()->pressed().sink(weakSelf, [](SearchViewController& self) {
    if (self.panelCloseMethod_)
      self.panelCloseMethod_();
  }));
}

void SearchViewController::showContent(const std::shared_ptr<NSViewController>& viewController)
{
  assertMainThread("SearchViewController.showContent");
  loadViewIfNeeded();
  const auto self = std::static_pointer_cast<NSViewController>(shared_from_this());
  currentPresentedViewController_ =
      embedChildViewController(viewController, self, contentView(), currentPresentedViewController_);
}

void SearchViewController::showProgress(bool show)
{
  loadViewIfNeeded();
  searchBoxViewController()->hideRecentAndTypeAhead();
  progressIndicatorVC()->showProgress(show);
}
