#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Library/ViewPanel/PanelFrame.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindViewController.h"
#include "core/mac/controllers/Library/ViewPanel/AccessibilityClaimsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/BookDetailsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/InfoPanelTabViewControllerProtocol.h"
#include "core/mac/controllers/Library/ViewPanel/NoAccessibilityClaimsViewController.h"
#include "core/mac/controllers/Preferences/PreferencesTabViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"
#include "platform/reactive/operators/Merge.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

constexpr CGFloat viewPanelWidth = 420;
constexpr CGFloat margin = 20;
constexpr CGFloat coverTop = 16;
constexpr CGFloat closeButtonSize = 24;
constexpr CGFloat ringSize = 28;
constexpr CGFloat titleMaxHeight = 62;
constexpr CGFloat ringInset = 6;

std::shared_ptr<BasicTextField> makeLabel()
{
  auto label = BasicTextField::label();
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  return label;
}

NSStoryboard& storyboardNamed(std::shared_ptr<NSStoryboard>& holder, const char* name)
{
  if (!holder)
    holder = make<NSStoryboard>(name);
  return *holder;
}

template <class Controller>
const std::shared_ptr<Controller>& madeOnce(std::shared_ptr<Controller>& holder, NSStoryboard& storyboard)
{
  if (!holder) {
    holder = instantiateControllerOrFail<Controller>(storyboard);
    holder->loadViewIfNeeded();
  }
  return holder;
}

} // namespace

ViewPanelViewController::ViewPanelViewController(const NSCoder& coder)
    : NSViewController(coder), locations_(std::make_unique<Dependency<LocationsClient>>(__FILE__, __LINE__))
{
}

ViewPanelViewController::~ViewPanelViewController() { cancelBookTasks(); }

std::weak_ptr<ViewPanelViewController> ViewPanelViewController::weakSelf()
{
  return std::static_pointer_cast<ViewPanelViewController>(shared_from_this());
}

// The scene: the panel's frame at the trailing edge of the page, the close area over
// the rest of it. In the frame a scrolling document holds the cover with its ring,
// the chips, title and edition, the divider, the tab bar and the selected tab; the
// close button stays at the frame's top trailing corner.
void ViewPanelViewController::loadView()
{
  const auto [root, closeArea, box, boxView] = makePanelFrame(viewPanelWidth);
  auto body = make<BasicView>(NSRect{0, 0, viewPanelWidth, 700});
  body->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  boxView->addSubview(body);

  auto scroll = make<ForwardingScrollView>(NSRect{0, 0, viewPanelWidth, 700});
  scroll->setHasVerticalScroller(true);
  scroll->setDrawsBackground(false);
  scroll->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  body->addSubview(scroll);
  auto clip = make<FlippedClipped>(NSRect{0, 0, viewPanelWidth, 700});
  scroll->setContentView(clip);
  auto doc = make<BasicView>(NSRect{0, 0, viewPanelWidth, 700});
  doc->setTranslatesAutoresizingMaskIntoConstraints(false);
  scroll->setDocumentView(doc);
  auto docHeight = doc->heightAnchor().constraintEqualToConstant(700);

  auto close = make<TintedImageButton>(NSRect{viewPanelWidth - 36, 700 - 36, closeButtonSize, closeButtonSize});
  close->setBordered(false);
  close->setTranslatesAutoresizingMaskIntoConstraints(false);
  body->addSubview(close);

  auto coverHolder = make<BasicView>(NSRect{margin, 0, maxImageWidth + hoverGrowth, maxImageHeight + hoverGrowth});
  coverHolder->setTranslatesAutoresizingMaskIntoConstraints(false);
  doc->addSubview(coverHolder);
  auto cover = make<BasicButton>(NSRect{0, 0, maxImageWidth, maxImageHeight});
  cover->setBordered(false);
  cover->setImagePosition(NSCellImagePosition::imageOnly);
  cover->setTranslatesAutoresizingMaskIntoConstraints(false);
  coverHolder->addSubview(cover);
  auto coverWidth = cover->widthAnchor().constraintEqualToConstant(maxImageWidth);
  auto coverHeight = cover->heightAnchor().constraintEqualToConstant(maxImageHeight);
  auto blur = make<BasicView>(NSRect{0, 0, maxImageWidth, maxImageHeight});
  blur->setTranslatesAutoresizingMaskIntoConstraints(false);
  coverHolder->addSubview(blur);
  auto ring = make<DownloadProgressImageView>(NSRect{0, 0, ringSize, ringSize});
  ring->setTranslatesAutoresizingMaskIntoConstraints(false);
  coverHolder->addSubview(ring);

  auto kinds = make<BasicView>(NSRect{});
  kinds->setTranslatesAutoresizingMaskIntoConstraints(false);
  doc->addSubview(kinds);
  auto kindsWidth = kinds->widthAnchor().constraintEqualToConstant(0);
  auto kindsHeight = kinds->heightAnchor().constraintEqualToConstant(24);
  auto title = makeLabel();
  title->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  doc->addSubview(title);
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(20);
  auto edition = makeLabel();
  doc->addSubview(edition);
  auto divider = make<BasicBox>(NSRect{0, 0, viewPanelWidth, 1});
  divider->setTranslatesAutoresizingMaskIntoConstraints(false);
  doc->addSubview(divider);
  auto tabBar = make<BasicBox>(NSRect{0, 0, viewPanelWidth, tabBarHeight});
  tabBar->setTranslatesAutoresizingMaskIntoConstraints(false);
  tabBar->setContentViewMargins({0, 0});
  doc->addSubview(tabBar);
  auto tabBarView = make<BasicView>(NSRect{0, 0, viewPanelWidth, tabBarHeight});
  tabBar->setContentView(tabBarView);
  auto content = make<BasicView>(NSRect{0, 0, viewPanelWidth, 300});
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  doc->addSubview(content);
  auto contentTop = content->topAnchor().constraintEqualTo(tabBar->topAnchor(), 0);

  const CGFloat textLeading = margin + maxImageWidth + hoverGrowth + 12;
  NSLayoutConstraint::activate({
      doc->leadingAnchor().constraintEqualTo(clip->leadingAnchor()),
      doc->topAnchor().constraintEqualTo(clip->topAnchor()),
      doc->widthAnchor().constraintEqualTo(clip->widthAnchor()),
      docHeight,
      close->topAnchor().constraintEqualTo(body->topAnchor(), 12),
      close->trailingAnchor().constraintEqualTo(body->trailingAnchor(), -12),
      close->widthAnchor().constraintEqualToConstant(closeButtonSize),
      close->heightAnchor().constraintEqualToConstant(closeButtonSize),
      coverHolder->leadingAnchor().constraintEqualTo(doc->leadingAnchor(), margin),
      coverHolder->topAnchor().constraintEqualTo(doc->topAnchor(), coverTop),
      coverHolder->widthAnchor().constraintEqualToConstant(maxImageWidth + hoverGrowth),
      coverHolder->heightAnchor().constraintEqualToConstant(maxImageHeight + hoverGrowth),
      cover->leadingAnchor().constraintEqualTo(coverHolder->leadingAnchor()),
      cover->topAnchor().constraintEqualTo(coverHolder->topAnchor()),
      coverWidth,
      coverHeight,
      blur->leadingAnchor().constraintEqualTo(cover->leadingAnchor()),
      blur->topAnchor().constraintEqualTo(cover->topAnchor()),
      blur->widthAnchor().constraintEqualTo(cover->widthAnchor()),
      blur->heightAnchor().constraintEqualTo(cover->heightAnchor()),
      ring->trailingAnchor().constraintEqualTo(cover->trailingAnchor(), -ringInset),
      ring->topAnchor().constraintEqualTo(cover->topAnchor(), ringInset),
      ring->widthAnchor().constraintEqualToConstant(ringSize),
      ring->heightAnchor().constraintEqualToConstant(ringSize),
      kinds->leadingAnchor().constraintEqualTo(doc->leadingAnchor(), textLeading),
      kinds->topAnchor().constraintEqualTo(doc->topAnchor(), coverTop + 28),
      kindsWidth,
      kindsHeight,
      title->leadingAnchor().constraintEqualTo(doc->leadingAnchor(), textLeading),
      title->trailingAnchor().constraintEqualTo(doc->trailingAnchor(), -margin),
      title->topAnchor().constraintEqualTo(kinds->bottomAnchor(), 8),
      titleHeight,
      edition->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
      edition->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
      edition->topAnchor().constraintEqualTo(title->bottomAnchor(), 4),
      edition->heightAnchor().constraintEqualToConstant(20),
      divider->leadingAnchor().constraintEqualTo(doc->leadingAnchor()),
      divider->trailingAnchor().constraintEqualTo(doc->trailingAnchor()),
      divider->topAnchor().constraintEqualTo(doc->topAnchor(), headerHeightWithoutTabs - 1),
      divider->heightAnchor().constraintEqualToConstant(1),
      tabBar->leadingAnchor().constraintEqualTo(doc->leadingAnchor()),
      tabBar->trailingAnchor().constraintEqualTo(doc->trailingAnchor()),
      tabBar->topAnchor().constraintEqualTo(doc->topAnchor(), headerHeightWithoutTabs),
      tabBar->heightAnchor().constraintEqualToConstant(tabBarHeight),
      contentTop,
      content->leadingAnchor().constraintEqualTo(doc->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(doc->trailingAnchor()),
      content->bottomAnchor().constraintEqualTo(doc->bottomAnchor()),
  });

  theView_ = root;
  setView(root);
  outerBox_ = box;
  outerBoxView_ = boxView;
  closeViewButton_ = close;
  closeViewView_ = closeArea;
  panelInfoView_ = body;
  scrollView_ = scroll;
  clipView_ = clip;
  docView_ = doc;
  docViewHeightConstraint_ = docHeight;
  bookCoverView_ = coverHolder;
  bookCoverButton_ = cover;
  bookCoverButtonWidthConstraint_ = coverWidth;
  bookCoverButtonHeightConstraint_ = coverHeight;
  coverBlurFilterView_ = blur;
  downloadedImage_ = ring;
  resourceKindView_ = kinds;
  resourceKindWidthConstraint_ = kindsWidth;
  resourceKindHeightConstraint_ = kindsHeight;
  bookTitle_ = title;
  bookTitleHeightConstraint_ = titleHeight;
  bookEditionLabel_ = edition;
  topDividerLine_ = divider;
  tabContainerBox_ = tabBar;
  tabContainerBoxView_ = tabBarView;
  contentView_ = content;
  contentViewTopConstraint_ = contentTop;
}

void ViewPanelViewController::viewDidLoad()
{
  assertMainThread("ViewPanelViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  closeViewView()->setBackgroundColor(NSColor::clear());
  theView_->setBackgroundColor(NSColor::clear());
  const auto cover = bookCoverButton();
  cover->setBackgroundColor(paletteAllOnes());
  panelInfoView()->setBackgroundColor(paletteAllOnes());
  scrollView()->setBackgroundColor(NSColor::clear());
  docView()->setBackgroundColor(NSColor::clear());
  bookCoverView()->setBackgroundColor(NSColor::clear());
  cover->setBorderColor(paletteAllOnes());
  cover->setImageScaling(NSImageScaling::scaleAxesIndependently);
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(NSColor::colorWithCalibratedWhite(0, 0.2));
  shadow->setShadowOffset({0, 2});
  shadow->setShadowBlurRadius(2);
  cover->setShadow(shadow);
  scrollView()->setAcceptsFirst(false);
  clipView_->setAcceptsFirst(false);

  const auto title = bookTitle();
  title->setAccessibilityRole(NSLocalizedString("heading level 1"));
  title->setAccessibilityLabel(title->stringValue());

  const auto close = closeViewButton();
  close->setBackgroundColor(NSColor::clear());
  close->setAccessibilityLabel(NSLocalizedString("Close Panel"));
  close->setBaseImage({NSImage::imageNamed("x_medium_icon"), paletteBrighterText(), std::nullopt});
  close->setAccessibilityHelp(std::nullopt);
  close->setToolTip(NSLocalizedString("Close Panel"));
  close->setImageScaling(NSImageScaling::scaleProportionallyDown);

  const auto divider = topDividerLine();
  divider->setBackgroundColor(paletteDarkItemBorder());
  divider->setBorderColor(fromHex("#DADADA"));
  divider->setBoxType(NSBoxType::custom);
  divider->setFrame({divider->frame().minX(), divider->frame().minY(), divider->frame().width(), 1});
  title->setAcceptsFirst(false);
  bookEditionLabel()->setAcceptsFirst(false);
  divider->setAcceptsFirst(false);

  const auto tabBar = tabContainerBox();
  tabBar->setAccessibilityRole(NSAccessibilityTabGroupRole);
  tabBar->setBorderColor(NSColor::clear());
  tabBar->setBorderWidth(0);
  tabBar->setBackgroundColor(paletteAllOnes());
  tabBar->setBoxType(NSBoxType::custom);
  tabBar->setAcceptsFirst(false);
  tabContainerBoxView()->setBackgroundColor(paletteAllOnes());
  contentView()->setBackgroundColor(paletteAllOnes());
}

NSStoryboard& ViewPanelViewController::preferencesStoryboard() { return storyboardNamed(preferencesStoryboard_, "Preferences"); }
NSStoryboard& ViewPanelViewController::viewPanelStoryboard() { return storyboardNamed(viewPanelStoryboard_, "ViewPanel"); }
NSStoryboard& ViewPanelViewController::homeStoryboard() { return storyboardNamed(homeStoryboard_, "Home"); }

const std::shared_ptr<ResourceKindViewController>& ViewPanelViewController::resourceKindViewController()
{
  return madeOnce(resourceKindViewController_, homeStoryboard());
}

const std::shared_ptr<BookDetailsViewController>& ViewPanelViewController::bookDetailsViewController()
{
  return madeOnce(bookDetailsViewController_, viewPanelStoryboard());
}

const std::shared_ptr<AccessibilityClaimsViewController>& ViewPanelViewController::accessibilityClaimsViewController()
{
  return madeOnce(accessibilityClaimsViewController_, viewPanelStoryboard());
}

const std::shared_ptr<NoAccessibilityClaimsViewController>&
ViewPanelViewController::noAccessibilityClaimsViewController()
{
  return madeOnce(noAccessibilityClaimsViewController_, viewPanelStoryboard());
}

void ViewPanelViewController::configureCloseButton(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  libraryCoordinator_ = libraryCoordinator;
  closeViewButton()->trackCircleOnMouseOver();
}

void ViewPanelViewController::viewWillAppear()
{
  NSViewController::viewWillAppear();
  bookCoverView()->addOwnTrackingArea();
}

void ViewPanelViewController::viewDidDisappear()
{
  NSViewController::viewDidDisappear();
  bookCoverView()->removeOwnTrackingAreas();
}

void ViewPanelViewController::viewWillLayout()
{
  NSViewController::viewWillLayout();
  updateDocumentHeight(selectedTab_);
}

void ViewPanelViewController::cancelBookTasks()
{
  for (auto* task : {&coverTask_, &accessibilityTask_})
    if (*task) {
      (*task)->cancel();
      task->reset();
    }
}

void ViewPanelViewController::showDetails(const std::shared_ptr<BookViewModel>& book, BookDetailTabType firstTab)
{
  assertMainThread("ViewPanelViewController.showDetails");
  configureBook(book);
  const std::vector<std::string> titles{NSLocalizedString("Details"), NSLocalizedString("accessibility_tag")};
  std::vector<std::shared_ptr<NSViewController>> contents{bookDetailsViewController()};
  if (book->isSideLoaded())
    contents.push_back(noAccessibilityClaimsViewController());
  else
    contents.push_back(accessibilityClaimsViewController());
  tabContainerBox()->setHidden(false);
  contentViewTopConstraint()->setConstant(tabBarHeight);

  accessibilityTask_ = spawn(
      [](std::weak_ptr<ViewPanelViewController> weak, std::shared_ptr<BookViewModel> book,
         LocationsClient::Endpoint endpoint) -> Task<> {
        auto request = endpoint();
        const auto address = co_await request;
        Task<>::checkCancellation();
        const auto self = weak.lock();
        if (!self || self->bookViewModel() != book)
          co_return;
        // Without the service's address the tab loads nothing, and no page of an
        // earlier book stays in it.
        if (!address) {
          self->accessibilityClaimsViewController()->configure(std::nullopt, std::string(), self);
          co_return;
        }
        self->accessibilityClaimsViewController()->configure(book->bookIdentifier(), *address, self);
      },
      weakSelf(), book, (*locations_)().getAccessibilityPanelBaseUrl);

  setUpTabs(titles, contents, firstTab == BookDetailTabType::info ? 0 : 1);
  // The rotor was filled before this book's edition was known.
  collectRotorItems();
}

void ViewPanelViewController::configureBook(const std::shared_ptr<BookViewModel>& book)
{
  cancelBookTasks();
  bookViewModel_ = book;
  const std::string fullTitle = book->getTitle();
  const auto title = bookTitle();
  const std::string help = String::format(NSLocalizedString("Book Title: %@"), fullTitle);
  title->setToolTip(help);
  title->setAccessibilityHelp(help);
  bookCoverButton()->setAccessibilityLabel(
      String::format(NSLocalizedString(book->isBookOnDevice() ? "Book card for downloaded book: %@" : "Book card for %@"),
                     fullTitle));
  downloadedImage()->configure(book, coverBlurFilterView());
  const auto kinds = book->resourceKinds();
  isEBook_ = std::ranges::find(kinds, ResourceKind::eBook) != kinds.end();
  resourceKindViewController()->configureButtons(resourceKindView(), kinds, resourceKindWidthConstraint_.get(),
                                                 resourceKindHeightConstraint_.get());
  title->setAttributedStringValue(styled(book->titleNoEdition(), NSFont::systemFont(16), paletteBrightText()));
  bookTitleHeightConstraint_->setConstant(
      std::min(titleMaxHeight, std::ceil(height(title->attributedStringValue(), title->frame().width(), 0))));
  const auto edition = book->editionText();
  bookEditionLabel()->setAttributedStringValue(styled(edition.value_or(""), NSFont::systemFont(14), paletteBrightText()));
  bookEditionLabel()->setHidden(!edition);
  bookDetailsViewController()->configure(book, libraryCoordinator_.lock());
  bookCoverButton()->setImage(nullptr);

  coverTask_ = spawn(
      [](std::weak_ptr<ViewPanelViewController> weak, std::shared_ptr<BookViewModel> book) -> Task<> {
        auto load = book->loadCoverItem();
        const auto item = co_await load;
        Task<>::checkCancellation();
        DispatchQueue::main().async([weak, book, item] {
          const auto self = weak.lock();
          if (!self || self->bookViewModel() != book)
            return;
          self->showCover(item ? std::optional(item->pngData) : std::nullopt);
        });
      },
      weakSelf(), book);
  bindControls();
}

void ViewPanelViewController::showCover(const std::optional<std::vector<std::uint8_t>>& imageData)
{
  const auto cover = bookCoverButton();
  const auto picture = imageData ? NSImage::initWithData(*imageData) : nullptr;
  if (!picture) {
    cover->setImage(NSImage::imageNamed("default-cover"));
    return;
  }
  cover->setImage(roundedCorners(picture, coverCornerRadius));
  imageWidth_ = picture->size().width;
  imageHeight_ = picture->size().height;
  if (imageWidth_ > maxImageWidth || imageHeight_ > maxImageHeight) {
    const CGFloat scale = std::min(maxImageHeight / imageHeight_, maxImageWidth / imageWidth_);
    imageWidth_ *= scale;
    imageHeight_ *= scale;
  }
  bookCoverButtonWidthConstraint()->setConstant(imageWidth_);
  bookCoverButtonHeightConstraint()->setConstant(imageHeight_);
}

void ViewPanelViewController::bindControls()
{
  subscriptions_.clear();
  const auto self = weakSelf();
  const auto cover = bookCoverButton();
  Observable<void>::merge(cover->pressed(), downloadedImage()->pressed(), coverBlurFilterView()->pressed())
      .sink(self, [](ViewPanelViewController& panel) { panel.coverAction(); })
      .store(subscriptions_);
  const auto holder = bookCoverView();
  holder->enteredTrackingArea()
      .sink(self, [](ViewPanelViewController& panel) { panel.animateCoverHover(true); })
      .store(subscriptions_);
  holder->leftTrackingArea()
      .sink(self, [](ViewPanelViewController& panel) { panel.animateCoverHover(false); })
      .store(subscriptions_);
  holder->addOwnTrackingArea();

  cover->setOverrideTabHandling(true);
  cover->tabPressed()
      .sink(self,
            [](ViewPanelViewController& panel) {
              if (const auto window = panel.view()->window()) {
                window->makeKeyWindow();
                window->makeFirstResponder(panel.closeViewButton());
              }
            })
      .store(subscriptions_);
  cover->backTabPressed()
      .sink(self,
            [](ViewPanelViewController& panel) {
              if (const auto window = panel.view()->window())
                window->makeKeyWindow();
            })
      .store(subscriptions_);

  const auto close = closeViewButton();
  Observable<void>::merge(close->pressed(), closeViewView()->pressed())
      .sink(self, [](ViewPanelViewController& panel) { panel.closePanel(); })
      .store(subscriptions_);
  close->setOverrideTabHandling(true);
  close->tabPressed()
      .sink(self,
            [](ViewPanelViewController& panel) {
              if (const auto window = panel.view()->window())
                window->selectKeyViewFollowingView(panel.closeViewButton());
            })
      .store(subscriptions_);
  close->backTabPressed()
      .sink(self,
            [](ViewPanelViewController& panel) {
              if (const auto window = panel.view()->window()) {
                window->makeKeyWindow();
                window->makeFirstResponder(panel.bookCoverButton());
              }
            })
      .store(subscriptions_);

  for (const auto& view : {theView_, panelInfoView(), outerBoxView()})
    view->setOverrideEscapeHandling(true);
  Observable<void>::merge(theView_->escapePressed(), panelInfoView()->escapePressed(), outerBoxView()->escapePressed())
      .sink(self, [](ViewPanelViewController& panel) { panel.closePanel(); })
      .store(subscriptions_);
}

void ViewPanelViewController::closePanel()
{
  if (const auto library = libraryCoordinator_.lock())
    library->closeInfoPanel(true, true);
}

void ViewPanelViewController::coverAction()
{
  const auto book = bookViewModel();
  if (!book)
    return;
  if (const auto library = libraryCoordinator_.lock())
    library->openOrDownloadBook(book);
  if (!isEBook_) {
    closePanel();
    return;
  }
  const auto state = book->downloadState().value();
  if (!state)
    return;
  if (state->kind == DownloadState::Kind::bookOnDevice) {
    closePanel();
  } else if (state->kind == DownloadState::Kind::bookInCloud) {
    // The ring shows before the first progress arrives; a refused download publishes
    // the book's unchanged state, which takes it away again.
    const auto ring = downloadedImage();
    ring->setHidden(false);
    ring->reset();
    coverBlurFilterView()->setHidden(false);
  }
}

void ViewPanelViewController::animateCoverHover(bool entered)
{
  const CGFloat width = entered ? imageWidth_ + hoverGrowth : imageWidth_;
  const CGFloat height = entered ? imageHeight_ + hoverGrowth : imageHeight_;
  const auto widthConstraint = bookCoverButtonWidthConstraint();
  const auto heightConstraint = bookCoverButtonHeightConstraint();
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext& context) {
        context.setDuration(animationDuration);
        widthConstraint->animator().setConstant(width);
        heightConstraint->animator().setConstant(height);
      },
      [widthConstraint, heightConstraint, width, height] {
        widthConstraint->setConstant(width);
        heightConstraint->setConstant(height);
      });
}

void ViewPanelViewController::setUpTabs(const std::vector<std::string>& titles,
                                        const std::vector<std::shared_ptr<NSViewController>>& viewControllers,
                                        int selectedTab)
{
  if (titles.size() != viewControllers.size()) {
    std::cout << "setUpTabs - titles and view controllers differ in number" << std::endl;
    return;
  }
  tabs_.clear();
  tabViewControllers_ = viewControllers;
  const int count = int(titles.size());
  const auto delegate = std::static_pointer_cast<ViewPanelViewController>(shared_from_this());
  for (int i = 0; i < count; ++i) {
    auto tab = instantiateControllerOrFail<PreferencesTabViewController>(preferencesStoryboard());
    tab->loadViewIfNeeded();
    tab->configure(delegate, i, count, titles[i], nullptr, viewControllers[i], nullptr, true);
    tabs_.push_back(tab);
  }
  tabContainerBox()->setAccessibilityLabel(String::format(NSLocalizedString("Tab bar, %d tabs"), count));
  layoutTabs();
  deselectAllTabs();
  selectedTab_ = selectedTab < count ? selectedTab : 0;
  tabs_[selectedTab_]->setSelected(true);
  showTabContent(tabViewControllers_[selectedTab_]);
  updateDocumentHeight(selectedTab_);
}

void ViewPanelViewController::layoutTabs()
{
  // The bar's width decides where right-to-left tabs start.
  theView_->layoutSubtreeIfNeeded();
  const auto bar = tabContainerBoxView();
  for (const auto& tab : tabs_)
    tab->removeFromParent();
  for (const auto& subview : std::vector(bar->subviews()))
    subview->removeFromSuperview();
  const bool rightToLeft =
      theView_->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  CGFloat x = rightToLeft ? bar->frame().width() - leadingIndent + tabSpacing : leadingIndent;
  for (const auto& tab : tabs_) {
    const CGFloat width = tab->requiredWidth(false);
    tab->setUsingIcons(false);
    if (rightToLeft)
      x -= tabSpacing + width;
    const auto view = tab->view();
    view->setFrameSize({width, bar->frame().height()});
    view->setFrameOrigin({x, tabTop});
    bar->addSubview(view);
    if (!rightToLeft)
      x += width + tabSpacing;
  }
  if (const auto window = tabContainerBox()->window())
    window->recalculateKeyViewLoop();
}

void ViewPanelViewController::deselectAllTabs()
{
  for (const auto& tab : tabs_)
    tab->setSelected(false);
}

void ViewPanelViewController::handleButtonClick(int tabIndex)
{
  if (tabIndex < 0 || tabIndex >= int(tabs_.size())) {
    std::cout << "handleButtonClick -tabIndex out of bounds" << std::endl;
    return;
  }
  deselectAllTabs();
  tabs_[tabIndex]->setSelected(true);
  showTabContent(tabViewControllers_[tabIndex]);
  selectedTab_ = tabIndex;
  updateDocumentHeight(tabIndex);
}

void ViewPanelViewController::showTabContent(const std::shared_ptr<NSViewController>& viewController)
{
  currentPresentedViewController_ =
      embedChildViewController(viewController, std::static_pointer_cast<NSViewController>(shared_from_this()),
                               contentView(), currentPresentedViewController_);
}

void ViewPanelViewController::updateDocumentHeight(int tabIndex)
{
  const auto height = docViewHeightConstraint();
  if (!height)
    return;
  const CGFloat header = tabContainerBox()->isHidden() ? headerHeightWithoutTabs : headerHeightWithTabs;
  if (tabIndex < 0 || tabIndex >= int(tabViewControllers_.size())) {
    height->setConstant(header);
    return;
  }
  // A tab that tells no height of its own (a side-loaded book's accessibility notice)
  // gets the room the panel has.
  const auto tab = std::dynamic_pointer_cast<InfoPanelTabViewControllerProtocol>(tabViewControllers_[tabIndex]);
  const CGFloat content = (tab ? tab->contentHeight() : 0) + header;
  const CGFloat available = theView_->frame().height() - 10;
  height->setConstant(available > content ? available : content);
}

void ViewPanelViewController::focusBookCover()
{
  assertMainThread("ViewPanelViewController.focusBookCover");
  auto focus = [](ViewPanelViewController& panel) {
    if (const auto window = panel.view()->window()) {
      window->makeKeyWindow();
      window->makeFirstResponder(panel.bookCoverButton());
    }
  };
  focus(*this);
  const auto self = std::static_pointer_cast<ViewPanelViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(focusDelay, [self, focus] { focus(*self); });
  outerBox()->setAccessibilityLabel(NSLocalizedString("Book Information"));
  DispatchQueue::main().asyncAfter(focusDelay, [self] {
    announce(String::format(NSLocalizedString("Showing book information for %@"), self->bookTitle()->stringValue()));
  });
}

void ViewPanelViewController::collectRotorItems()
{
  const auto rotors = rotorHandlerDelegate.lock();
  if (!rotors)
    return;
  rotors->clearCurrentItems();
  rotors->addHeadingItem(outerBox());
  for (const auto& item : std::initializer_list<std::shared_ptr<NSObject>>{bookCoverView(), bookTitle(),
                                                                          closeViewButton()})
    rotors->addItem(item);
  if (!bookEditionLabel()->isHidden())
    rotors->addItem(bookEditionLabel());
}

std::string ViewPanelViewController::rotorItemLabel() const
{
  const auto box = outerBox();
  return box ? box->accessibilityLabel().value_or("") : "";
}
