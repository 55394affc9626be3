#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookCardHelpers.h"
#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindViewController.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/NoGrowWrappingTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/Placed.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/DownloadState.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/reactive/operators/Merge.h"

namespace {

constexpr CGFloat bookCardWidth = 440;
constexpr CGFloat bookCardHeight = 176;
constexpr CGFloat coverArea = RecentActivityBookCardViewController::maxImageWidth + 12;
constexpr CGFloat ringSide = 40;

std::shared_ptr<BasicTextField> staticLabel(std::shared_ptr<BasicTextField> field)
{
  field->setEditable(false);
  field->setSelectable(false);
  field->setBezeled(false);
  field->setBordered(false);
  field->setDrawsBackground(false);
  field->setAcceptsFirst(false);
  return field;
}

} // namespace

RecentActivityBookCardViewController::RecentActivityBookCardViewController(const NSCoder& coder)
    : NSViewController(coder), naturalParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

RecentActivityBookCardViewController::~RecentActivityBookCardViewController()
{
  if (imageFetchTask_)
    imageFetchTask_->cancel();
}

std::weak_ptr<RecentActivityBookCardViewController> RecentActivityBookCardViewController::weakSelf()
{
  return std::static_pointer_cast<RecentActivityBookCardViewController>(shared_from_this());
}

// The scene: the cover area at the leading edge, centred; beside it the title, the
// edition and the resource kinds from the top, the action button at the bottom; the
// options button in the top trailing corner.
void RecentActivityBookCardViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, bookCardWidth, bookCardHeight});
  auto coverView = placed(root, make<BasicView>(NSRect{}));
  auto cover = placed(coverView, make<BasicButton>(NSRect{0, 0, maxImageWidth, maxImageHeight}));
  cover->setBordered(false);
  cover->setImagePosition(NSCellImagePosition::imageOnly);
  auto veil = placed(coverView, make<BasicView>(NSRect{}));
  veil->setHidden(true);
  auto ring = placed(coverView, make<DownloadProgressImageView>(NSRect{0, 0, ringSide, ringSide}));
  auto menu = placed(root, make<BasicButton>(NSRect{0, 0, 24, 24}));
  menu->setBordered(false);
  menu->setImagePosition(NSCellImagePosition::imageOnly);
  auto title = placed(root, std::static_pointer_cast<NoGrowWrappingTextField>(
                                staticLabel(make<NoGrowWrappingTextField>(NSRect{0, 0, 260, 40}))));
  auto edition = placed(root, staticLabel(make<BasicTextField>(NSRect{0, 0, 260, 18})));
  auto kinds = placed(root, make<BasicView>(NSRect{}));
  auto action = placed(root, make<BigButton>(NSRect{0, 0, 181, 40}));
  const auto coverWidth = cover->widthAnchor().constraintEqualToConstant(maxImageWidth);
  const auto coverHeight = cover->heightAnchor().constraintEqualToConstant(maxImageHeight);
  const auto titleHeight = title->heightAnchor().constraintEqualToConstant(20);
  const auto kindsWidth = kinds->widthAnchor().constraintEqualToConstant(0);
  const auto kindsHeight = kinds->heightAnchor().constraintEqualToConstant(0);
  const auto actionWidth = action->widthAnchor().constraintGreaterThanOrEqualToConstant(181);
  const auto actionHeight = action->heightAnchor().constraintEqualToConstant(40);
  NSLayoutConstraint::activate({
      coverWidth, coverHeight, titleHeight, kindsWidth, kindsHeight, actionWidth, actionHeight,
      coverView->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 12),
      coverView->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      coverView->widthAnchor().constraintEqualToConstant(coverArea),
      coverView->heightAnchor().constraintEqualToConstant(maxImageHeight + 12),
      cover->centerXAnchor().constraintEqualTo(coverView->centerXAnchor()),
      cover->centerYAnchor().constraintEqualTo(coverView->centerYAnchor()),
      veil->leadingAnchor().constraintEqualTo(cover->leadingAnchor()),
      veil->trailingAnchor().constraintEqualTo(cover->trailingAnchor()),
      veil->topAnchor().constraintEqualTo(cover->topAnchor()),
      veil->bottomAnchor().constraintEqualTo(cover->bottomAnchor()),
      ring->centerXAnchor().constraintEqualTo(cover->centerXAnchor()),
      ring->centerYAnchor().constraintEqualTo(cover->centerYAnchor()),
      ring->widthAnchor().constraintEqualToConstant(ringSide),
      ring->heightAnchor().constraintEqualToConstant(ringSide),
      menu->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -8),
      menu->topAnchor().constraintEqualTo(root->topAnchor(), 8),
      menu->widthAnchor().constraintEqualToConstant(24),
      menu->heightAnchor().constraintEqualToConstant(24),
      title->leadingAnchor().constraintEqualTo(coverView->trailingAnchor(), 16),
      title->trailingAnchor().constraintEqualTo(menu->leadingAnchor(), -8),
      // Level with the cover's top, so a two-line title, the edition and the kinds
      // still end above the action button.
      title->topAnchor().constraintEqualTo(root->topAnchor(), 14),
      edition->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
      edition->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
      edition->topAnchor().constraintEqualTo(title->bottomAnchor(), 4),
      kinds->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
      kinds->topAnchor().constraintEqualTo(edition->bottomAnchor(), 6),
      action->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
      action->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -14),
  });
  setView(root);
  theView_ = root;
  bookCoverView_ = coverView;
  bookCoverButton_ = cover;
  coverWidth_ = coverWidth;
  coverHeight_ = coverHeight;
  coverBlurFilterView_ = veil;
  downloadedImageView_ = ring;
  menuButton_ = menu;
  bookTitleLabel_ = title;
  titleHeight_ = titleHeight;
  bookEditionLabel_ = edition;
  resourceKindView_ = kinds;
  resourceKindWidth_ = kindsWidth;
  resourceKindHeight_ = kindsHeight;
  continueReadingButton_ = action;
  continueReadingWidth_ = actionWidth;
  continueReadingHeight_ = actionHeight;
}

void RecentActivityBookCardViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteAllOnes());
  bookCoverView()->setBackgroundColor(NSColor::clear());
  const auto cover = bookCoverButton();
  cover->setBackgroundColor(NSColor::clear());
  cover->setBorderColor(paletteAllOnes());
  cover->setImageScaling(NSImageScaling::scaleAxesIndependently);
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(NSColor::colorWithCalibratedRed(0, 0, 0, 0.2));
  shadow->setShadowOffset({0, 2});
  shadow->setShadowBlurRadius(2);
  cover->setShadow(shadow);
  cover->setAcceptsFirst(false);
  bookTitleLabel()->setAcceptsFirst(false);
  bookEditionLabel()->setAcceptsFirst(false);
  naturalParagraphStyle_->setAlignment(NSTextAlignment::natural);
  const auto menu = menuButton();
  menu->setAccessibilityRole(NSAccessibilityMenuButtonRole);
  menu->setBackgroundColor(NSColor::clear());
  menu->setImageScaling(NSImageScaling::scaleNone);
  showMenuImage();
  menu->image()->setAccessibilityDescription(NSLocalizedString("More Options"));
  menu->removeMouseTracking();
  menu->trackCircleOnMouseOver();
}

void RecentActivityBookCardViewController::viewDidLayout()
{
  NSViewController::viewDidLayout();
  if (bookViewModel_ && bookTitleLabel()->frame().width() != measuredTitleWidth_)
    fitTitleHeight();
}

void RecentActivityBookCardViewController::fitTitleHeight()
{
  const auto title = bookTitleLabel();
  measuredTitleWidth_ = title->frame().width();
  titleHeight_->setConstant(height(title->realAttributedString(), measuredTitleWidth_, 2));
}

ResourceKindViewController& RecentActivityBookCardViewController::resourceKindViewController()
{
  if (!resourceKindViewController_) {
    if (!homeStoryboard_)
      homeStoryboard_ = make<NSStoryboard>("Home");
    resourceKindViewController_ = instantiateControllerOrFail<ResourceKindViewController>(*homeStoryboard_);
    resourceKindViewController_->loadViewIfNeeded();
  }
  return *resourceKindViewController_;
}

void RecentActivityBookCardViewController::showMenuImage()
{
  menuButton()->setImage(tinted(NSImage::imageNamed("3-dot_menu"), paletteBrightText()));
}

void RecentActivityBookCardViewController::configure(
    const std::shared_ptr<BookViewModel>& bookViewModel,
    const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
    const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  assertMainThread("RecentActivityBookCardViewController.configure");
  loadViewIfNeeded();
  if (imageFetchTask_)
    imageFetchTask_->cancel();
  lastTitle_.reset();
  bookViewModel_ = bookViewModel;
  bookViewModel_->setActive(true);
  bookOptionsMenuCoordinator_ = bookOptionsMenuCoordinator;
  libraryCoordinator_ = libraryCoordinator;
  const bool onDevice = bookViewModel_->isBookOnDevice();
  const std::string bookTitle = bookViewModel_->getTitle();
  bookCoverButton()->setAccessibilityLabel(BookCard::cardLabel(onDevice, bookTitle));
  const std::string options = BookCard::optionsLabel(onDevice, bookTitle);
  menuButton()->setToolTip(options);
  menuButton()->setAccessibilityLabel(options);
  bookIndentifier_ = bookViewModel_->bookIdentifier();
  bookCoverButton()->setImage(NSImage::imageNamed("default-cover"));
  resourceKindViewController().configureButtons(resourceKindView(), bookViewModel_->resourceKinds(),
                                                resourceKindWidth_.get(), resourceKindHeight_.get());
  downloadedImageView()->configure(bookViewModel_, coverBlurFilterView());
  subscriptions_.clear();
  bindControls();
  updateContent();
}

void RecentActivityBookCardViewController::bindControls()
{
  const auto weak = weakSelf();
  menuButton()
      ->pressed()
      .sink(weak,
            [](RecentActivityBookCardViewController& self) {
              const auto menu = self.bookOptionsMenuCoordinator_.lock();
              if (!menu || !self.bookViewModel_)
                return;
              menu->showMenu(self.bookViewModel_, self.menuButton(),
                             std::static_pointer_cast<PopupsWillCloseProtocol>(
                                 std::static_pointer_cast<RecentActivityBookCardViewController>(
                                     self.shared_from_this())));
            })
      .store(subscriptions_);
  theView_->didChangeEffectiveAppearance()
      .sink(weak, [](RecentActivityBookCardViewController& self) { self.showMenuImage(); })
      .store(subscriptions_);
  const auto coverView = bookCoverView();
  coverView->enteredTrackingArea()
      .sink(weak, [](RecentActivityBookCardViewController& self) { self.setHovering(true); })
      .store(subscriptions_);
  coverView->leftTrackingArea()
      .sink(weak, [](RecentActivityBookCardViewController& self) { self.setHovering(false); })
      .store(subscriptions_);
  coverView->addOwnTrackingArea();
  Observable<void>::merge(continueReadingButton()->pressed(), bookCoverButton()->pressed(),
                          downloadedImageView()->pressed(), coverBlurFilterView()->pressed())
      .sink(weak, [](RecentActivityBookCardViewController& self) { self.cardPressed(); })
      .store(subscriptions_);
  Observable<bool>::merge(bookCoverButton()->focusChange(), menuButton()->focusChange(),
                          continueReadingButton()->focusChange())
      .sink(weak, [](RecentActivityBookCardViewController& self, bool focused) { self.focusChange_.send(focused); })
      .store(subscriptions_);
}

void RecentActivityBookCardViewController::cardPressed()
{
  BookCard::openOrDownload(libraryCoordinator_.lock(), bookViewModel_, *downloadedImageView(), coverBlurFilterView());
}

std::string RecentActivityBookCardViewController::actionTitle(const std::optional<DownloadState>& state)
{
  if (state && state->kind == DownloadState::Kind::bookOnDevice)
    return NSLocalizedString("Continue Reading");
  if (state && state->kind == DownloadState::Kind::downloading)
    return NSLocalizedString("Cancel Download");
  return NSLocalizedString("Download Book");
}

void RecentActivityBookCardViewController::updateContent()
{
  if (!bookViewModel_)
    return;
  const auto title = bookTitleLabel();
  const std::string plainTitle = bookViewModel_->titleNoEdition();
  const NSAttributedString drawn(
      plainTitle, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(naturalParagraphStyle_)},
                   {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                   {NSAttributedString::Key::font, systemFontStatic(16)}});
  title->setRealAttributedString(drawn);
  title->setNeedsDisplay(true);
  title->setToolTip(plainTitle);
  const auto edition = bookEditionLabel();
  if (const auto text = bookViewModel_->editionText()) {
    edition->setHidden(false);
    edition->setAttributedStringValue(NSAttributedString(
        *text, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(naturalParagraphStyle_)},
                {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                {NSAttributedString::Key::font, systemFontStatic(14)}}));
  } else {
    edition->setHidden(true);
  }
  edition->setAcceptsFirst(false);
  fitTitleHeight();
  loadCover();
  continueReadingButton()->setup(actionTitle(bookViewModel_->downloadState().value()), true, nullptr,
                                 continueReadingWidth_.get(), continueReadingHeight_.get());
  bookViewModel_->downloadState()
      .publisher()
      .sink(weakSelf(),
            [](RecentActivityBookCardViewController& self, const std::optional<DownloadState>& state) {
              const std::string text = actionTitle(state);
              if (self.lastTitle_ == text)
                return;
              self.lastTitle_ = text;
              self.continueReadingButton()->setTitle(text);
            })
      .store(subscriptions_);
}

void RecentActivityBookCardViewController::loadCover()
{
  const auto weak = weakSelf();
  imageFetchTask_ = BookCard::loadCover(
      bookViewModel_,
      [weak](const std::string& id) {
        const auto self = weak.lock();
        return self && self->bookIndentifier_.value_or("") == id;
      },
      [weak](const BookCard::CoverData& data) {
        if (const auto self = weak.lock())
          self->setCoverImage(data);
      });
}

void RecentActivityBookCardViewController::setCoverImage(const std::optional<std::vector<std::uint8_t>>& data)
{
  const auto cover = bookCoverButton();
  // A list that arrives again brings the covers already shown: they are not decoded again.
  if (!data || *data != shownCoverData_) {
    const auto image = data ? NSImage::initWithData(*data) : nullptr;
    shownCoverData_ = image ? *data : std::vector<std::uint8_t>();
    shownCover_ = image ? roundedCorners(image, 8) : nullptr;
    shownCoverSize_ = image ? image->size() : NSSize{};
  }
  if (!shownCover_) {
    cover->setImage(NSImage::imageNamed("default-cover"));
    return;
  }
  cover->setImage(shownCover_);
  imageWidth_ = shownCoverSize_.width;
  imageHeight_ = shownCoverSize_.height;
  if (imageWidth_ > maxImageWidth || imageHeight_ > maxImageHeight) {
    const CGFloat factor = std::min(maxImageHeight / imageHeight_, maxImageWidth / imageWidth_);
    imageWidth_ *= factor;
    imageHeight_ *= factor;
  }
  coverWidth_->setConstant(imageWidth_);
  coverHeight_->setConstant(imageHeight_);
}

void RecentActivityBookCardViewController::setHovering(bool hovering)
{
  const CGFloat growth = hovering ? hoverGrowth : 0;
  BookCard::animateCoverSize(coverWidth_.get(), coverHeight_.get(),
                             {imageWidth_ + growth, imageHeight_ + growth}, animationDuration);
}

void RecentActivityBookCardViewController::viewWillAppear()
{
  NSViewController::viewWillAppear();
  bookCoverView()->addOwnTrackingArea();
}

void RecentActivityBookCardViewController::viewDidDisappear()
{
  NSViewController::viewDidDisappear();
  bookCoverView()->removeOwnTrackingAreas();
}

void RecentActivityBookCardViewController::popupWillClose() { showMenuImage(); }
