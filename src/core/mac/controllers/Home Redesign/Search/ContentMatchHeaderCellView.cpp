#include "core/mac/controllers/Home Redesign/Search/ContentMatchHeaderCellView.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookCoverItem.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"

namespace {

using Mask = NSAutoresizingMaskOptions;

constexpr CGFloat width = 420;
constexpr CGFloat headerRowHeight = ContentMatchHeaderCellView::rowHeight;

} // namespace

ContentMatchHeaderCellView::ContentMatchHeaderCellView(const NSCoder& coder) : BasicTableCellView(coder)
{
  setFrame(NSRect{0, 0, width, headerRowHeight});
  auto root = make<BasicView>(NSRect{0, 0, width, headerRowHeight});
  root->setAutoresizingMask(Mask{Mask::width | Mask::height});
  auto line = make<BasicBox>(NSRect{0, headerRowHeight - 1, width, 1});
  line->setAutoresizingMask(Mask{Mask::width | Mask::minYMargin});
  auto coverFrame = make<BasicView>(NSRect{16, 20, 100, 140});
  auto cover = make<BasicImageView>(NSRect{3, 3, 94, 134});
  cover->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  cover->setAcceptsFirst(true);
  coverFrame->addSubview(cover);
  auto kinds = make<BasicView>(NSRect{132, headerRowHeight - 52, 120, 24});
  kinds->setAutoresizingMask(Mask{Mask::minYMargin});
  auto kindsWidth = kinds->widthAnchor().constraintEqualToConstant(120);
  auto kindsHeight = kinds->heightAnchor().constraintEqualToConstant(24);
  auto title = BasicTextField::label({132, headerRowHeight - 110, width - 190, 52});
  title->textFieldCell()->setWraps(true);
  title->setAutoresizingMask(Mask{Mask::width | Mask::minYMargin});
  auto edition = BasicTextField::label({132, headerRowHeight - 134, width - 190, 20});
  edition->setAutoresizingMask(Mask{Mask::width | Mask::minYMargin});
  auto close = make<TintedImageButton>(NSRect{width - 44, headerRowHeight - 44, 28, 28});
  close->setBordered(false);
  close->setAutoresizingMask(Mask{Mask::minXMargin | Mask::minYMargin});
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(line), std::shared_ptr<NSView>(coverFrame),
                                              std::shared_ptr<NSView>(kinds), std::shared_ptr<NSView>(title),
                                              std::shared_ptr<NSView>(edition), std::shared_ptr<NSView>(close)})
    root->addSubview(view);
  addSubview(root);
  theView_ = root;
  closeViewButton_ = close;
  bookCoverView_ = coverFrame;
  bookCover_ = cover;
  resourceKindView_ = kinds;
  resourceKindWidthConstraint_ = kindsWidth;
  resourceKindHeightConstraint_ = kindsHeight;
  bookTitle_ = title;
  bookEditionLabel_ = edition;
  topDividerLine_ = line;
}

std::weak_ptr<ContentMatchHeaderCellView> ContentMatchHeaderCellView::weakSelf()
{
  return std::static_pointer_cast<ContentMatchHeaderCellView>(shared_from_this());
}

void ContentMatchHeaderCellView::focusAndAnnounce()
{
  if (const auto window = theView_->window()) {
    window->makeKeyWindow();
    window->makeFirstResponder(bookCover_);
  }
  DispatchQueue::main().asyncAfter(1.0, [row = std::static_pointer_cast<ContentMatchHeaderCellView>(
                                             shared_from_this())] {
    announce(String::format(NSLocalizedString("Showing book information for %@"), row->bookTitle_->stringValue()));
  });
}

void ContentMatchHeaderCellView::configure(const std::shared_ptr<BookViewModel>& bookViewModel,
                                           const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  libraryCoordinator_ = libraryCoordinator;
  bookViewModel_ = bookViewModel;
  theView_->setBackgroundColor(paletteDefaultBackground());
  bookCoverView_->setBackgroundColor(NSColor::clear());

  const auto close = closeViewButton_;
  close->setBackgroundColor(NSColor::clear());
  close->setAccessibilityLabel(NSLocalizedString("Close Panel"));
  close->setBaseImage({NSImage::imageNamed("x_medium_icon"), paletteBrighterText(), std::nullopt});
  close->setAccessibilityHelp(std::nullopt);
  close->setToolTip(NSLocalizedString("Close Panel"));
  close->setImageScaling(NSImageScaling::scaleProportionallyDown);
  close->removeMouseTracking();
  close->trackCircleOnMouseOver();

  topDividerLine_->setBackgroundColor(paletteDarkItemBorder());
  topDividerLine_->setBorderColor(fromHex("#DADADA"));
  topDividerLine_->setBoxType(NSBoxType::custom);
  const NSRect lineFrame = topDividerLine_->frame();
  topDividerLine_->setFrame({lineFrame.origin, {lineFrame.width(), 1}});

  const auto title = bookViewModel->getTitle();
  bookTitle_->setAccessibilityRole(NSLocalizedString("heading level 1"));
  bookTitle_->setAcceptsFirst(false);
  bookEditionLabel_->setAcceptsFirst(false);
  topDividerLine_->setAcceptsFirst(false);
  const auto titleHelp = String::format(NSLocalizedString("Book Title: %@"), title);
  bookTitle_->setToolTip(titleHelp);
  bookTitle_->setAccessibilityHelp(titleHelp);
  bookCover_->setAccessibilityLabel(String::format(
      NSLocalizedString(bookViewModel->isBookOnDevice() ? "Book card for downloaded book: %@" : "Book card for %@"),
      title));
  bookTitle_->setAttributedStringValue(NSAttributedString(
      bookViewModel->titleNoEdition(),
      {{NSAttributedString::Key::font, systemFont16()}, {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
  bookTitle_->setAccessibilityLabel(bookTitle_->stringValue());
  const auto edition = bookViewModel->editionText();
  bookEditionLabel_->setAttributedStringValue(NSAttributedString(
      edition.value_or(""),
      {{NSAttributedString::Key::font, systemFont14()}, {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
  bookEditionLabel_->setHidden(!edition);

  if (!resourceKindViewController_) {
    if (!homeStoryboard_)
      homeStoryboard_ = make<NSStoryboard>("Home");
    resourceKindViewController_ = instantiateControllerOrFail<ResourceKindViewController>(*homeStoryboard_);
    resourceKindViewController_->loadViewIfNeeded();
  }
  resourceKindViewController_->configureButtons(resourceKindView_, bookViewModel->resourceKinds(),
                                                resourceKindWidthConstraint_, resourceKindHeightConstraint_);
  bookCover_->setImage(nullptr);
  loadCover();
  bindEvents();
}

void ContentMatchHeaderCellView::loadCover()
{
  const auto book = bookViewModel_.lock();
  if (!book)
    return;
  coverBookId_ = book->bookid();
  spawn(
      [](std::shared_ptr<BookViewModel> model, std::weak_ptr<ContentMatchHeaderCellView> row) -> Task<> {
        const auto item = co_await model->loadCoverItem();
        DispatchQueue::main().async([row, item, id = model->bookid()] {
          const auto self = row.lock();
          // A row reused for another book keeps that book's cover.
          if (!self || self->coverBookId_ != id)
            return;
          std::shared_ptr<NSImage> image;
          if (!item)
            image = NSImage::imageNamed("default-cover");
          else if (const auto decoded = NSImage::initWithData(item->pngData); decoded && decoded->isValid())
            image = decoded;
          if (image)
            self->bookCover_->setImage(roundedCorners(image, 8));
        });
      },
      book, weakSelf());
}

void ContentMatchHeaderCellView::closePanel()
{
  if (const auto library = libraryCoordinator_.lock())
    library->closeInfoPanel(true, true);
}

void ContentMatchHeaderCellView::bindEvents()
{
  subscriptions_.clear();
  const auto weak = weakSelf();
  theView_->setOverrideEscapeHandling(true);
  subscriptions_.push_back(theView_->escapePressed().sink(weak, [](ContentMatchHeaderCellView& row) { row.closePanel(); }));
  subscriptions_.push_back(
      closeViewButton_->pressed().sink(weak, [](ContentMatchHeaderCellView& row) { row.closePanel(); }));
  closeViewButton_->setOverrideTabHandling(true);
  subscriptions_.push_back(closeViewButton_->tabPressed().sink(weak, [](ContentMatchHeaderCellView& row) {
    if (const auto window = row.closeViewButton_->window())
      window->selectKeyViewFollowingView(row.closeViewButton_);
  }));
  subscriptions_.push_back(closeViewButton_->backTabPressed().sink(weak, [](ContentMatchHeaderCellView& row) {
    if (const auto window = row.theView_->window()) {
      window->makeKeyWindow();
      window->makeFirstResponder(row.bookCover_);
    }
  }));
  subscriptions_.push_back(
      Observable<void>::merge(bookCoverView_->pressed(), bookCover_->pressed())
          .sink(weak, [](ContentMatchHeaderCellView& row) {
            const auto book = row.bookViewModel_.lock();
            if (!book)
              return;
            row.closePanel();
            DispatchQueue::main().asyncAfter(
                1.0, [row = std::static_pointer_cast<ContentMatchHeaderCellView>(row.shared_from_this()), book] {
                  if (const auto library = row->libraryCoordinator_.lock())
                    library->openBook(book, false);
                });
          }));
  subscriptions_.push_back(bookCover_->focusChange().sink(weak, [](ContentMatchHeaderCellView& row, bool focused) {
    row.bookCoverView_->setBorderColor(focused ? paletteLinkText() : NSColor::clear());
    row.bookCoverView_->setBorderWidth(focused ? 3 : 0);
  }));
}
