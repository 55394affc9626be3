#include "core/mac/controllers/Library/Downloads/DownloadDetailsItem.h"

#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"

namespace {

std::shared_ptr<NSImage> roundedDefaultCover() { return roundedCorners(NSImage::imageNamed("default-cover"), 8); }

NSAttributedString styled(const std::string& text, const std::shared_ptr<NSFont>& font)
{
  return NSAttributedString(text, {{NSAttributedString::Key::font, font},
                                   {NSAttributedString::Key::foregroundColor, paletteBrighterText()}});
}

} // namespace

DownloadDetailsItem::DownloadDetailsItem(NSRect frame) : BasicTableCellView(frame), defaultCover_(roundedDefaultCover())
{
}

DownloadDetailsItem::DownloadDetailsItem(const NSCoder& coder)
    : BasicTableCellView(coder), defaultCover_(roundedDefaultCover())
{
  setFrame({0, 0, 400, rowHeight});
}

void DownloadDetailsItem::didMake()
{
  BasicTableCellView::didMake();
  buildScene();
}

// The scene: the body fills the row above its one-point bottom line; the cover on the
// left, the texts beside it, the Cancel button on the right.
void DownloadDetailsItem::buildScene()
{
  const NSRect whole = bounds();
  auto inner = make<BasicView>(NSRect{0, 1, whole.width(), whole.height() - 1});
  inner->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  addSubview(inner);
  auto coverBox = make<NSView>(NSRect{12, 10, 42, 58});
  auto cover = make<NSImageView>(NSRect{0, 0, 42, 58});
  cover->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  coverBox->addSubview(cover);
  inner->addSubview(coverBox);

  auto cancel = make<BasicButton>(NSCoder{});
  cancel->setFrame({whole.width() - 92, (whole.height() - 28) / 2, 80, 28});
  cancel->setAutoresizingMask({NSAutoresizingMaskOptions::minXMargin});
  inner->addSubview(cancel);

  auto title = make<BasicTextField>(NSRect{66, 40, whole.width() - 170, 20});
  auto author = make<BasicTextField>(NSRect{66, 14, whole.width() - 170, 20});
  for (const auto& label : {title, author}) {
    label->setEditable(false);
    label->setBordered(false);
    label->setDrawsBackground(false);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(label);
  }
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(20);
  auto authorHeight = author->heightAnchor().constraintEqualToConstant(20);
  NSLayoutConstraint::activate({
      title->topAnchor().constraintEqualTo(inner->topAnchor(), 8),
      title->leadingAnchor().constraintEqualTo(coverBox->trailingAnchor(), 12),
      title->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -104),
      titleHeight,
      author->topAnchor().constraintEqualTo(title->bottomAnchor(), 2),
      author->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
      author->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
      authorHeight,
  });

  auto line = make<BasicBox>(NSRect{0, 0, whole.width(), 1});
  line->setAutoresizingMask({NSAutoresizingMaskOptions::width});
  addSubview(line);

  innerView_ = inner;
  coverContainerView_ = coverBox;
  coverImageView_ = cover;
  cancelDownloadButton_ = cancel;
  titleLabel_ = title;
  authorLabel_ = author;
  titleLabelHeightConstraint_ = titleHeight;
  authorLabelHeightConstraint_ = authorHeight;
  bottomLine_ = line;
}

void DownloadDetailsItem::configure(const std::shared_ptr<BookViewModel>& bookViewModel,
                                    const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  bookViewModel_ = bookViewModel;
  libraryCoordinator_ = libraryCoordinator;
  setBackgroundColor(paletteDefaultBackground());

  const auto inner = innerView();
  inner->setBackgroundColor(paletteAllOnes());
  inner->setBorderWidth(0);
  inner->addOwnTrackingArea();
  inner->setUseBasicFocusMe(true);

  const auto title = titleLabel();
  title->setTextColor(paletteBrighterText());
  title->setAccessibilityRole(NSAccessibilityButtonRole);
  title->setBackgroundColor(NSColor::clear());

  const auto line = bottomLine();
  line->setFillColor(paletteDarkItemBorder());
  line->setBorderColor(fromHex("#DADADA"));
  line->setBoxType(NSBoxType::custom);
  line->setFrame({line->frame().minX(), line->frame().minY(), line->frame().width(), 1});

  bookViewModel->setActive(true);
  inner->setBorderColor(paletteThemeColor5A());

  const auto cancel = cancelDownloadButton();
  cancel->setupTextButton(NSLocalizedString("Cancel"), NSTextAlignment::center, fromHex("#FFFFFF"),
                          paletteBrandPrimary(), fromHex("#FFFFFF"), paletteBrandSecondary(), 4,
                          NSFont::systemFont(13));
  cancel->setToolTip(NSLocalizedString("No, don't download the book right now."));

  inner->setAccessibilityElement(false);
  inner->setAccessibilityRole("");
  coverImageView()->setAccessibilityElement(false);
  coverImageView()->setAccessibilityRole("");

  const std::string bookTitle = bookViewModel->getTitle();
  title->setToolTip(String::format(NSLocalizedString("Book Title: %@"), bookTitle));
  const auto titleFont = NSFont::systemFont(16, NSFont::Weight::medium);
  title->setFont(titleFont);
  const auto titleText = styled(bookTitle, titleFont);
  title->setAttributedStringValue(titleText);
  titleLabelHeightConstraint()->setConstant(height(titleText, title->frame().width(), maxLabelLines));

  const std::string bookAuthor = bookViewModel->getAuthor();
  const auto author = authorLabel();
  author->setToolTip(String::format(NSLocalizedString("Author: %@"), bookAuthor));
  author->setAccessibilityHelp(String::format(NSLocalizedString("Author: %@"), bookAuthor));
  const auto authorFont = NSFont::systemFont(15);
  author->setFont(authorFont);
  author->setTextColor(paletteBrighterText());
  const auto authorText = styled(bookAuthor, authorFont);
  author->setAttributedStringValue(authorText);
  authorLabelHeightConstraint()->setConstant(height(authorText, author->frame().width(), maxLabelLines));

  coverImageView()->setImage(nullptr);
  configureAsPending(bookViewModel);
  setItemResponders(std::vector<std::shared_ptr<NSView>>{inner, cancel});
}

void DownloadDetailsItem::configureAsPending(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  spawn(
      [](std::shared_ptr<BookViewModel> book, std::weak_ptr<DownloadDetailsItem> weakSelf) -> Task<> {
        auto loading = book->loadCoverItem();
        const auto item = co_await std::move(loading);
        DispatchQueue::main().async([weakSelf, item] {
          if (const auto self = weakSelf.lock())
            self->setCoverImage(item ? std::optional(item->pngData) : std::nullopt);
        });
      },
      bookViewModel, std::weak_ptr(std::static_pointer_cast<DownloadDetailsItem>(shared_from_this())));

  const std::string download = NSLocalizedString("Download Book");
  const std::string downloadTitle = String::format(NSLocalizedString("Download Book %@"), bookViewModel->getTitle());
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(innerView()), std::shared_ptr<NSView>(titleLabel())}) {
    view->setAccessibilityLabel(download);
    view->setAccessibilityHelp(downloadTitle);
  }
  setRowToolTip(downloadTitle);
  bindControls();
}

void DownloadDetailsItem::setRowToolTip(const std::string& text)
{
  setToolTip(text);
  innerView()->setToolTip(text);
}

void DownloadDetailsItem::setCoverImage(const std::optional<std::vector<std::uint8_t>>& pngData)
{
  const auto image = pngData ? NSImage::initWithData(*pngData) : nullptr;
  coverImageView()->setImage(image ? image : defaultCover_);
}

void DownloadDetailsItem::bindControls()
{
  subscriptions_.clear();
  const std::weak_ptr<DownloadDetailsItem> weakSelf =
      std::static_pointer_cast<DownloadDetailsItem>(shared_from_this());
  const auto inner = innerView();
  subscriptions_.push_back(
      cancelDownloadButton()->pressed().sink(weakSelf, [](DownloadDetailsItem& self) { self.cancelDownload(); }));
  subscriptions_.push_back(inner->enteredTrackingArea().sink(
      weakSelf, [](DownloadDetailsItem& self) { self.innerView()->setBackgroundColor(paletteDefaultBackground()); }));
  subscriptions_.push_back(inner->leftTrackingArea().sink(
      weakSelf, [](DownloadDetailsItem& self) { self.innerView()->setBackgroundColor(paletteAllOnes()); }));
  inner->setOverrideTabHandling(true);
  subscriptions_.push_back(
      inner->tabPressed().sink(weakSelf, [](DownloadDetailsItem& self) { self.tabPressed_.send(); }));
  subscriptions_.push_back(
      inner->backTabPressed().sink(weakSelf, [](DownloadDetailsItem& self) { self.backTabPressed_.send(); }));
}

void DownloadDetailsItem::cancelDownload()
{
  const auto coordinator = libraryCoordinator_.lock();
  const auto book = bookViewModel_.lock();
  if (!coordinator || !book)
    return;
  if (book->isDownloading())
    book->openOrDownload();
}

void DownloadDetailsItem::fitLabelHeights()
{
  for (const auto& [label, constraint] : {std::pair{titleLabel(), titleLabelHeightConstraint()},
                                          std::pair{authorLabel(), authorLabelHeightConstraint()}})
    constraint->setConstant(height(label->attributedStringValue(), label->frame().width(), maxLabelLines));
}

void DownloadDetailsItem::draw(NSRect dirtyRect)
{
  BasicTableCellView::draw(dirtyRect);
  fitLabelHeights();
}
