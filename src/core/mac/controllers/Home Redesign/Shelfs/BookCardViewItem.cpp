#include "core/mac/controllers/Home Redesign/Shelfs/BookCardViewItem.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookCardHelpers.h"
#include "core/mac/controllers/Home Redesign/Shelfs/FocusableBookProtocol.h"
#include "core/mac/controllers/Home Redesign/Shelfs/JQCollectionDataSourceItem.h"
#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindViewController.h"
#include "core/mac/controllers/Library/Downloads/DownloadFailedViewController.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/mac/ui/images/DragAndDropRelayView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/DragAndDropView.h"
#include "core/mac/ui/views/Placed.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/DownloadState.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/Task.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

constexpr double hoverDuration = 0.2;
constexpr CGFloat coverCornerRadius = 8;

std::shared_ptr<NSFont> titleFont() { return NSFont::systemFont(16, NSFont::Weight::medium); }

// Drawn once: every card starts with it. Never freed, so that no image outlives the
// application's end in a static's destructor.
const std::shared_ptr<NSImage>& roundedDefaultCover()
{
  static const auto* cover = new std::shared_ptr<NSImage>([] {
    const auto image = NSImage::imageNamed("default-cover");
    return image ? roundedCorners(image, coverCornerRadius) : nullptr;
  }());
  return *cover;
}

// A cover decoded and rounded, or none for bytes that are no picture. Decoding is most
// of the cost of showing a list again, and each new list shows the same covers in new
// cards, so the last few stay decoded, by their bytes (main thread only).
std::shared_ptr<NSImage> roundedCover(const std::vector<std::uint8_t>& data)
{
  struct Kept {
    std::vector<std::uint8_t> data;
    std::shared_ptr<NSImage> image;
  };
  constexpr std::size_t keptCovers = 32;
  // Never destroyed: its images must not outlive the application's graphics.
  static auto& kept = *new std::deque<Kept>; // newest first
  if (const auto found = std::ranges::find(kept, data, &Kept::data); found != kept.end()) {
    auto hit = std::move(*found);
    kept.erase(found);
    kept.push_front(std::move(hit));
    return kept.front().image;
  }
  const auto image = NSImage::initWithData(data);
  if (!image)
    return nullptr;
  kept.push_front({data, roundedCorners(image, coverCornerRadius)});
  if (kept.size() > keptCovers)
    kept.pop_back();
  return kept.front().image;
}

} // namespace

BookCardViewItem::BookCardViewItem(const NSCoder& coder)
    : JQCollectionViewItem(coder), dropShadow_(std::make_shared<NSShadow>()), defaultCover_(roundedDefaultCover())
{
}

BookCardViewItem::~BookCardViewItem()
{
  if (imageFetchTask_)
    imageFetchTask_->cancel();
}

std::weak_ptr<BookCardViewItem> BookCardViewItem::weakSelf()
{
  return std::static_pointer_cast<BookCardViewItem>(shared_from_this());
}

void BookCardViewItem::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, bookCardWidth, bookCardHeight});
  auto box = placed(root, make<BasicBox>(NSRect{0, 0, bookCardWidth, bookCardHeight}));
  auto book = placed(root, make<BasicView>(NSRect{0, 0, bookCardWidth, bookCardHeight}));
  auto decorations = placed(book, make<BasicView>(NSRect{0, 0, bookCardWidth, hoveredCoverHeight}));
  auto container = placed(decorations, make<BasicView>(NSRect{0, 0, hoveredCoverWidth, hoveredCoverHeight}));
  auto cover = placed(container, make<DragAndDropRelayView>(NSRect{0, 0, coverWidth, coverHeight}));
  auto veil = placed(container, make<BasicView>(NSRect{0, 0, coverWidth, coverHeight}));
  auto indicator = placed(container, make<DownloadProgressImageView>(NSRect{0, 0, 40, 40}));
  auto kinds = placed(book, make<BasicView>(NSRect{0, 0, 60, 30}));
  auto menu = placed(book, make<BasicButton>(NSRect{0, 0, 30, 30}));
  auto title = placed(book, BasicTextField::label({0, 0, 220, 20}));
  auto edition = placed(book, BasicTextField::label({0, 0, 220, 20}));
  box->setBoxType(NSBoxType::custom);
  box->setBorderWidth(0);
  box->setTransparent(true);
  menu->setBordered(false);
  menu->setImagePosition(NSCellImagePosition::imageOnly);
  title->setFont(titleFont());
  title->cell()->setWraps(true);
  title->cell()->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  edition->setFont(NSFont::systemFont(13));
  edition->cell()->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  cover->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);

  auto coverW = cover->widthAnchor().constraintEqualToConstant(coverWidth);
  auto coverH = cover->heightAnchor().constraintEqualToConstant(coverHeight);
  auto kindsW = kinds->widthAnchor().constraintEqualToConstant(10);
  auto kindsH = kinds->heightAnchor().constraintEqualToConstant(30);
  auto titleH = title->heightAnchor().constraintEqualToConstant(20);
  // The card keeps its size once it stops translating its autoresizing mask.
  NSLayoutConstraint::activate({
      root->widthAnchor().constraintEqualToConstant(bookCardWidth),
      root->heightAnchor().constraintEqualToConstant(bookCardHeight),
      box->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      box->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      box->topAnchor().constraintEqualTo(root->topAnchor()),
      box->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      book->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      book->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      book->topAnchor().constraintEqualTo(root->topAnchor()),
      book->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      decorations->leadingAnchor().constraintEqualTo(book->leadingAnchor()),
      decorations->trailingAnchor().constraintEqualTo(book->trailingAnchor()),
      decorations->topAnchor().constraintEqualTo(book->topAnchor()),
      decorations->heightAnchor().constraintEqualToConstant(hoveredCoverHeight),
      container->centerXAnchor().constraintEqualTo(decorations->centerXAnchor()),
      container->topAnchor().constraintEqualTo(decorations->topAnchor()),
      container->widthAnchor().constraintEqualToConstant(hoveredCoverWidth),
      container->heightAnchor().constraintEqualToConstant(hoveredCoverHeight),
      cover->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
      cover->centerYAnchor().constraintEqualTo(container->centerYAnchor()),
      coverW,
      coverH,
      veil->leadingAnchor().constraintEqualTo(cover->leadingAnchor()),
      veil->trailingAnchor().constraintEqualTo(cover->trailingAnchor()),
      veil->topAnchor().constraintEqualTo(cover->topAnchor()),
      veil->bottomAnchor().constraintEqualTo(cover->bottomAnchor()),
      indicator->centerXAnchor().constraintEqualTo(cover->centerXAnchor()),
      indicator->centerYAnchor().constraintEqualTo(cover->centerYAnchor()),
      indicator->widthAnchor().constraintEqualToConstant(40),
      indicator->heightAnchor().constraintEqualToConstant(40),
      kinds->leadingAnchor().constraintEqualTo(book->leadingAnchor(), 9),
      kinds->topAnchor().constraintEqualTo(decorations->bottomAnchor(), 8),
      kindsW,
      kindsH,
      menu->trailingAnchor().constraintEqualTo(book->trailingAnchor(), -6),
      menu->centerYAnchor().constraintEqualTo(kinds->centerYAnchor()),
      menu->widthAnchor().constraintEqualToConstant(30),
      menu->heightAnchor().constraintEqualToConstant(30),
      title->leadingAnchor().constraintEqualTo(book->leadingAnchor(), 9),
      title->trailingAnchor().constraintEqualTo(book->trailingAnchor(), -9),
      title->topAnchor().constraintEqualTo(decorations->bottomAnchor(), 44),
      titleH,
      edition->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
      edition->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
      edition->topAnchor().constraintEqualTo(title->bottomAnchor(), 2),
  });
  setView(root);
  theView_ = root;
  outerBox_ = box;
  bookView_ = book;
  bookAndDecorationsView_ = decorations;
  coverContainerView_ = container;
  coverImageView_ = cover;
  coverWidth_ = coverW;
  coverHeight_ = coverH;
  coverBlurFilterView_ = veil;
  downloadedImage_ = indicator;
  resourceKindView_ = kinds;
  resourceKindWidth_ = kindsW;
  resourceKindHeight_ = kindsH;
  menuButton_ = menu;
  titleLabel_ = title;
  titleHeight_ = titleH;
  bookEditionLabel_ = edition;
}

ResourceKindViewController& BookCardViewItem::resourceKindViewController()
{
  if (!resourceKindViewController_) {
    if (!homeStoryboard_)
      homeStoryboard_ = std::make_shared<NSStoryboard>("Home");
    resourceKindViewController_ = instantiateControllerOrFail<ResourceKindViewController>(*homeStoryboard_);
    resourceKindViewController_->loadViewIfNeeded();
  }
  return *resourceKindViewController_;
}

DownloadFailedViewController& BookCardViewItem::downloadFailedVC()
{
  if (!downloadFailedVC_) {
    if (!libraryStoryboard_)
      libraryStoryboard_ = std::make_shared<NSStoryboard>("Library");
    downloadFailedVC_ = instantiateControllerOrFail<DownloadFailedViewController>(*libraryStoryboard_);
    downloadFailedVC_->loadViewIfNeeded();
  }
  return *downloadFailedVC_;
}

void BookCardViewItem::configure(const JQCollectionDataSourceItem& item,
                                 const std::shared_ptr<JQCollectionView>& collectionView,
                                 const std::shared_ptr<FocusableBookProtocol>& parentVC,
                                 const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                                 const FocusMethod& focusMethod)
{
  assertMainThread("BookCardViewItem.configure");
  loadViewIfNeeded();
  parentVC_ = parentVC;
  bookOptionsMenuCoordinator_ = bookOptionsMenuCoordinator;
  focusMethod_ = focusMethod;
  indexPath_ = item.indexPath;
  theView_->setFrameSize({bookCardWidth, bookCardHeight});
  theView_->setCornerRadius(0);
  theView_->setBorderWidth(0);
  theView_->setBackgroundColor(NSColor::clear());
  outerBox()->setBackgroundColor(NSColor::clear());
  coverContainerView()->setBackgroundColor(NSColor::clear());
  bookAndDecorationsView_->setBackgroundColor(NSColor::clear());
  coverImageView()->setBackgroundColor(NSColor::clear());
  libraryCoordinator_ = item.libraryCoordinator;
  const auto book = item.bookViewModel.lock();
  bookIndentifier_ = book ? std::optional<std::string>(book->bookIdentifier()) : std::nullopt;
  subscriptions_.clear();
  jqcollectionView_ = collectionView;
  setUpViews();
  if (!book)
    return;
  bookViewModel_ = book;
  const auto titleNoEdition = book->titleNoEdition();
  const auto cover = coverImageView();
  cover->setAccessibilityHelp(std::nullopt);
  outerBox()->setAccessibilityHelp(std::nullopt);
  dropShadow_->setShadowColor(paletteDropShadow());
  dropShadow_->setShadowOffset({0, -2});
  dropShadow_->setShadowBlurRadius(2);
  bookView()->setBackgroundColor(NSColor::clear());
  bookView()->setBorderColor(NSColor::clear());
  const auto edition = bookEditionLabel();
  const auto title = titleLabel();
  edition->setTextColor(paletteNormalText());
  title->setTextColor(paletteBrighterText());
  book->setActive(true);
  downloadedImage()->configure(book, coverBlurFilterView());

  const auto menu = menuButton();
  menu->setAccessibilityRole(NSAccessibilityMenuButtonRole);
  if (auto image = menu->image())
    image->setAccessibilityDescription(NSLocalizedString("More Options"));
  showDownloadTexts(book->isBookOnDevice());
  menu->setBackgroundColor(NSColor::clear());
  menu->setImageScaling(NSImageScaling::scaleNone);
  refreshMenuImage();
  menu->removeMouseTracking();
  menu->trackCircleOnMouseOver();

  cover->setAccessibilityElement(false);
  cover->setAccessibilityRole("");
  title->setStringValue(titleNoEdition);
  titleLabelToolTip_ = String::format(NSLocalizedString("Book Title: %@"), titleNoEdition);
  title->setToolTip(titleLabelToolTip_);
  title->setAccessibilityRole("");
  title->setFont(titleFont());
  const NSAttributedString measured(titleNoEdition, {{NSAttributedString::Key::font, titleFont()}});
  titleLabelHeightConstraint()->setConstant(height(measured, title->frame().width(), 3));
  title->cell()->setTruncatesLastVisibleLine(true);

  resourceKindViewController().configureButtons(resourceKindView(), book->resourceKinds(),
                                                resourceKindWidthConstraint(), resourceKindHeightConstraint());
  if (const auto text = book->editionText()) {
    edition->setStringValue(*text);
    edition->setHidden(false);
  } else {
    edition->setHidden(true);
  }
  edition->setAcceptsFirst(false);
  cover->setImage(defaultCover_);
  outerBox()->setAcceptsFirst(false);
  title->setHidden(false);
  bookView()->setBorderWidth(0);
  loadCover(book);
  coverContainerView()->addOwnTrackingArea();
  bindControls();
}

// The spoken card and its options button say whether the book is on the device.
void BookCardViewItem::showDownloadTexts(bool onDevice)
{
  const auto book = bookViewModel_.lock();
  if (!book)
    return;
  bookCardTooltip_ = BookCard::cardLabel(onDevice, book->titleNoEdition());
  const auto cover = coverImageView();
  const auto library = libraryCoordinator_.lock();
  if (!library || !library->infoPanelShowing.value())
    cover->setToolTip(bookCardTooltip_);
  cover->setAccessibilityLabel(bookCardTooltip_);
  outerBox()->setAccessibilityLabel(bookCardTooltip_);
  const auto optionsText = BookCard::optionsLabel(onDevice, book->getTitle());
  menuButton()->setToolTip(optionsText);
  menuButton()->setAccessibilityLabel(optionsText);
}

void BookCardViewItem::setUpViews()
{
  theView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  theView_->setCornerRadius(0);
  const auto library = libraryCoordinator_.lock();
  coverImageView()->setViewForDragAndDrop(
      library ? std::dynamic_pointer_cast<DragAndDropView>(library->containerTopView()) : nullptr);
  bookView()->setBorderWidth(0);
  bookView()->setCornerRadius(0);
  coverImageView()->setCornerRadius(0);
  titleLabel()->setHidden(false);
  titleLabel()->setAccessibilityRole("");
}

void BookCardViewItem::loadCover(const std::shared_ptr<BookViewModel>& book)
{
  if (imageFetchTask_)
    imageFetchTask_->cancel();
  const auto weakCard = weakSelf();
  imageFetchTask_ = BookCard::loadCover(
      book,
      [weakCard](const std::string& id) {
        const auto self = weakCard.lock();
        return self && self->bookIndentifier_.value_or("") == id;
      },
      [weakCard](const BookCard::CoverData& data) {
        if (const auto self = weakCard.lock())
          self->showCover(data);
      });
  const auto weak = weakSelf();
  // The notice holds the window until it is closed: shown on a later turn, once the
  // download has ended, so that the card and the downloads strip behind it no longer
  // show the download running.
  book->onError = [weak](const ErrorMessage&) {
    DispatchQueue::main().async([weak] {
      if (const auto self = weak.lock())
        self->downloadFailedVC().showPopup();
    });
  };
}

void BookCardViewItem::showCover(const std::optional<std::vector<std::uint8_t>>& imageData)
{
  const auto image = imageData ? roundedCover(*imageData) : nullptr;
  const auto cover = coverImageView();
  cover->setImage(image ? image : defaultCover_);
  cover->setShadow(dropShadow_);
}

void BookCardViewItem::bindControls()
{
  const auto weak = weakSelf();
  const auto press = [](BookCardViewItem& self) { self.coverPressed(); };
  coverContainerView()->pressed().sink(weak, press).store(subscriptions_);
  coverImageView()->pressed().sink(weak, press).store(subscriptions_);
  downloadedImage()->pressed().sink(weak, press).store(subscriptions_);
  coverBlurFilterView()->pressed().sink(weak, press).store(subscriptions_);
  menuButton()->pressed().sink(weak, [](BookCardViewItem& self) { self.showOptionsMenu(); }).store(subscriptions_);
  menuButton()
      ->focusChange()
      .sink(weak, [](BookCardViewItem& self, bool focused) { self.menuButtonFocusChanged(focused); })
      .store(subscriptions_);
  theView_->didChangeEffectiveAppearance()
      .sink(weak, [](BookCardViewItem& self) { self.refreshMenuImage(); })
      .store(subscriptions_);
  // A download that ends (or a removal) changes what the card says, not only its badge.
  // The stream tells the state before the model holds it.
  if (const auto book = bookViewModel_.lock())
    book->downloadState()
        .publisher()
        .sink(weak,
              [](BookCardViewItem& self, const std::optional<DownloadState>& state) {
                self.showDownloadTexts(state && state->kind == DownloadState::Kind::bookOnDevice);
              })
        .store(subscriptions_);
  if (const auto library = libraryCoordinator_.lock())
    library->infoPanelShowing.publisher()
        .sink(weak, [](BookCardViewItem& self, bool showing) { self.infoPanelShowingChanged(showing); })
        .store(subscriptions_);
  coverContainerView()
      ->enteredTrackingArea()
      .sink(weak,
            [](BookCardViewItem& self) {
              const auto library = self.libraryCoordinator_.lock();
              if (!library || !library->infoPanelShowing.value())
                self.animateCoverHover(true);
            })
      .store(subscriptions_);
  coverContainerView()
      ->leftTrackingArea()
      .sink(weak, [](BookCardViewItem& self) { self.animateCoverHover(false); })
      .store(subscriptions_);
}

void BookCardViewItem::coverPressed()
{
  BookCard::openOrDownload(libraryCoordinator_.lock(), bookViewModel(), *downloadedImage(), coverBlurFilterView());
}

void BookCardViewItem::animateCoverHover(bool hovered)
{
  BookCard::animateCoverSize(coverImageViewWidthConstraint(), coverImageViewHeightConstraint(),
                             hovered ? NSSize{hoveredCoverWidth, hoveredCoverHeight} : NSSize{coverWidth, coverHeight},
                             hoverDuration);
}

void BookCardViewItem::clearFocusBorder()
{
  theView_->setBorderColor(NSColor::clear());
  theView_->setBorderWidth(0);
}

void BookCardViewItem::showFocus(bool focused)
{
  const auto library = libraryCoordinator_.lock();
  if (!focused) {
    clearFocusBorder();
    if (library)
      library->selectBook(nullptr, std::nullopt);
    return;
  }
  if (NSApp->isFullKeyboardAccessEnabled()) {
    theView_->setBorderColor(paletteLinkText());
    theView_->setBorderWidth(3);
  }
  const auto menu = menuButton();
  if (const auto window = menu ? menu->window() : nullptr) {
    window->makeKeyWindow();
    window->makeFirstResponder(menu);
  }
  const auto book = bookViewModel();
  if (book && focusMethod_)
    focusMethod_(book);
  if (library)
    library->selectBook(book, indexPath_);
}

bool BookCardViewItem::performAction()
{
  showOptionsMenu();
  return true;
}

void BookCardViewItem::menuButtonFocusChanged(bool focused)
{
  if (!focused) {
    clearFocusBorder();
    return;
  }
  if (const auto collection = jqcollectionView_.lock())
    collection->hasItem(*this);
  if (const auto library = libraryCoordinator_.lock())
    library->selectBook(bookViewModel(), indexPath_);
}

void BookCardViewItem::showOptionsMenu()
{
  const auto menu = menuButton();
  const auto coordinator = bookOptionsMenuCoordinator_.lock();
  const auto book = bookViewModel();
  if (!menu || !coordinator || !book)
    return;
  coordinator->showMenu(book, menu, std::static_pointer_cast<BookCardViewItem>(shared_from_this()));
}

void BookCardViewItem::popupWillClose() { refreshMenuImage(); }

// The tint is resolved in the card's own look: after a change of look the drawing
// look may still be the old one.
void BookCardViewItem::refreshMenuImage()
{
  if (const auto menu = menuButton())
    menu->effectiveAppearance()->performAsCurrentDrawingAppearance(
        [&] { menu->setImage(tinted(NSImage::imageNamed("3-dot_menu"), paletteBrightText())); });
}

void BookCardViewItem::infoPanelShowingChanged(bool showing)
{
  const auto title = titleLabel();
  const auto edition = bookEditionLabel();
  const auto cover = coverImageView();
  const auto indicator = downloadedImage();
  if (showing) {
    title->setToolTip(std::nullopt);
    edition->setToolTip(std::nullopt);
    cover->setToolTip(std::nullopt);
    indicator->setToolTip(std::nullopt);
    return;
  }
  title->setToolTip(titleLabelToolTip_);
  edition->setToolTip(authorLabelToolTip_);
  cover->setToolTip(bookCardTooltip_);
  indicator->setToolTip(indicator->toolTipString());
}

void BookCardViewItem::prepareForReuse()
{
  if (imageFetchTask_)
    imageFetchTask_->cancel();
  JQCollectionViewItem::prepareForReuse();
}
