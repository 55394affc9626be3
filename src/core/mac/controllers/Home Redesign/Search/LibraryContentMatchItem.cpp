#include "core/mac/controllers/Home Redesign/Search/LibraryContentMatchItem.h"

#include "core/mac/controllers/Home Redesign/Search/ResultsCountText.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithTwoImages.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/BookCoverItem.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/SearchHitViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"

namespace {

using Mask = NSAutoresizingMaskOptions;

constexpr CGFloat rowWidth = 900;
constexpr CGFloat itemHeight = LibraryContentMatchItem::rowHeight;

std::shared_ptr<NSImage> drawnAt(const std::shared_ptr<NSImage>& image, NSSize size)
{
  return image && image->isValid() ? resized(image, size) : image;
}

} // namespace

LibraryContentMatchItem::LibraryContentMatchItem(const NSCoder& coder)
    : BasicTableCellView(coder), dropShadow_(std::make_shared<NSShadow>()),
      paragraphStyle_(std::make_shared<NSMutableParagraphStyle>()),
      defaultCover_(roundedCorners(NSImage::imageNamed("default-cover"), 8))
{
  setFrame(NSRect{0, 0, rowWidth, itemHeight});
  auto inner = make<BasicView>(NSRect{0, 0, rowWidth, itemHeight});
  inner->setAutoresizingMask(Mask{Mask::width | Mask::height});
  auto line = make<BasicBox>(NSRect{0, itemHeight - 1, rowWidth, 1});
  line->setBoxType(NSBoxType::custom);
  line->setAutoresizingMask(Mask{Mask::width | Mask::minYMargin});
  auto cover = make<BasicButton>(NSRect{20, 12, 72, itemHeight - 24});
  cover->setBordered(false);
  cover->setImagePosition(NSCellImagePosition::imageOnly);
  cover->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  auto title = BasicTextField::label({108, itemHeight - 48, rowWidth - 330, 26});
  title->setAutoresizingMask(Mask{Mask::width | Mask::minYMargin});
  auto author = BasicTextField::label({108, itemHeight - 72, rowWidth - 330, 20});
  author->setAutoresizingMask(Mask{Mask::width | Mask::minYMargin});
  auto count = make<ButtonWithTwoImages>(NSRect{rowWidth - 200, (itemHeight - 32) / 2, 180, 32});
  count->setAutoresizingMask(Mask{Mask::minXMargin | Mask::minYMargin | Mask::maxYMargin});
  addSubview(inner);
  addSubview(line);
  inner->addSubview(cover);
  inner->addSubview(title);
  inner->addSubview(author);
  inner->addSubview(count);
  coverButton_ = cover;
  titleLabel_ = title;
  authorLabel_ = author;
  innerView_ = inner;
  topLine_ = line;
  showResultsButton_ = count;
}

std::weak_ptr<LibraryContentMatchItem> LibraryContentMatchItem::weakSelf()
{
  return std::static_pointer_cast<LibraryContentMatchItem>(shared_from_this());
}

void LibraryContentMatchItem::setCoverImage(const std::optional<std::vector<std::uint8_t>>& data)
{
  std::shared_ptr<NSImage> image;
  if (data)
    image = NSImage::initWithData(*data);
  coverButton_->setImage(image && image->isValid() ? roundedCorners(image, 8) : defaultCover_);
}

void LibraryContentMatchItem::loadCover(const std::shared_ptr<BookViewModel>& book)
{
  const auto weak = weakSelf();
  const auto identifier = book->bookid();
  spawn(
      [](std::shared_ptr<BookViewModel> model, std::weak_ptr<LibraryContentMatchItem> row,
         std::string id) -> Task<> {
        const auto item = co_await model->loadCoverItem();
        DispatchQueue::main().async([row, id, item] {
          const auto self = row.lock();
          // A reused row shows another book by now: its cover is not this one.
          if (!self || self->bookIndentifier_ != id)
            return;
          self->setCoverImage(item ? std::optional(item->pngData) : std::nullopt);
        });
      },
      book, weak, identifier);
  bindControls();
}

void LibraryContentMatchItem::configure(const std::shared_ptr<BookViewModel>& book, const std::string& query,
                                        const std::shared_ptr<BookContentSearchResultsViewModel>& results,
                                        const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                        std::function<void()> backtabMethod,
                                        std::function<void(const std::shared_ptr<BookViewModel>&)> focusMethod)
{
  query_ = query;
  results_ = results;
  libraryCoordinator_ = libraryCoordinator;
  backtabMethod_ = std::move(backtabMethod);
  focusMethod_ = std::move(focusMethod);
  bookIndentifier_ = book->bookid();

  dropShadow_->setShadowColor(NSColor::black()->withAlphaComponent(0.2));
  dropShadow_->setShadowOffset({0, -0.5});
  dropShadow_->setShadowBlurRadius(1);
  showResultsButton_->setShadow(dropShadow_);
  innerView_->setBorderWidth(0);
  innerView_->addOwnTrackingArea();
  innerView_->setBackgroundColor(NSColor::clear());
  bookViewModel_ = book;
  topLine_->setFillColor(fromHex("#E0E0E0"));
  topLine_->setAcceptsFirst(false);
  book->setActive(true);
  innerView_->setAccessibilityElement(true);
  innerView_->setAccessibilityRole(NSAccessibilityButtonRole);

  const auto hits = results ? results->makeContentHits().size() : 0;
  const auto countText = resultsCountText(static_cast<long>(hits));
  showResultsButton_->setup({countText, paletteLinkText(), paletteBrighterText(), systemFont16(), countText,
                             NSColor::clear(), NSColor::clear(),
                             drawnAt(NSImage::imageNamed("checkmark_circle_fill"), {16, 16}),
                             drawnAt(flippedHorizontally(NSImage::imageNamed("chevron_left_large")), {8, 14})});
  showResultsButton_->setBorderWidth(0);

  const auto title = book->getTitle();
  paragraphStyle_->setAlignment(NSTextAlignment::natural);
  paragraphStyle_->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  titleLabel_->setAttributedStringValue(NSAttributedString(
      title, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(paragraphStyle_)},
              {NSAttributedString::Key::font, systemFont18Semibold()},
              {NSAttributedString::Key::foregroundColor, paletteBrighterText()}}));
  titleLabelToolTip_ = String::format(NSLocalizedString("Book Title: %@"), title);
  titleLabel_->setToolTip(titleLabelToolTip_);
  titleLabel_->setAccessibilityHelp(titleLabelToolTip_);
  titleLabel_->setFont(systemFont18Semibold());
  titleLabel_->setTextColor(paletteBrighterText());
  titleLabel_->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  titleLabel_->setAcceptsFirst(false);

  authorLabel_->setStringValue(book->getAuthor());
  showResultsButton_->setRowHovered(false);
  showAuthor(paletteNormalText());
  authorLabelToolTip_ = String::format(NSLocalizedString("Author: %@"), authorLabel_->stringValue());
  authorLabel_->setToolTip(authorLabelToolTip_);
  authorLabel_->setAccessibilityHelp(authorLabelToolTip_);
  authorLabel_->setFont(systemFont14());
  authorLabel_->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  authorLabel_->setAcceptsFirst(false);

  coverButton_->setImage(nullptr);
  innerView_->setBorderWidth(0);
  loadCover(book);
  innerView_->addOwnTrackingArea();

  const auto viewAll = String::format("View all content search results for “%@” in “%@”", query, title);
  innerView_->setAccessibilityLabel(NSLocalizedString("View all search results"));
  innerView_->setAccessibilityHelp(viewAll);
  innerViewToolTip_ = viewAll;
  innerView_->setToolTip(viewAll);
  titleLabel_->setToolTip(viewAll);
  showResultsButton_->setAccessibilityLabel(NSLocalizedString("View all search results"));
  showResultsButtonToolTip_ = viewAll;
  showResultsButton_->setToolTip(viewAll);

  const auto state = book->downloadState().value();
  const bool onDevice = state && state->kind == DownloadState::Kind::bookOnDevice;
  coverButton_->setAccessibilityLabel(NSLocalizedString(onDevice ? "Open book" : "Download Book"));
  coverButtonToolTip_ = String::format(NSLocalizedString(onDevice ? "Open book %@" : "Download book %@"), title);
  coverButton_->setToolTip(coverButtonToolTip_);
  setItemResponders({coverButton_, showResultsButton_});
}

void LibraryContentMatchItem::showMatches(const std::shared_ptr<BasicButton>& anchor)
{
  const auto book = bookViewModel_.lock();
  const auto library = libraryCoordinator_.lock();
  if (results_ && book && library)
    library->showContentMatch(book, results_, query_, anchor);
}

void LibraryContentMatchItem::openFirstHit()
{
  if (!results_)
    return;
  const auto hits = results_->makeContentHits();
  if (hits.empty())
    return;
  const auto location = hits.front()->location();
  const auto book = bookViewModel_.lock();
  const auto library = libraryCoordinator_.lock();
  if (location && book && library)
    library->openBookAtLocation(book, location, query_);
}

void LibraryContentMatchItem::applyToolTips(bool show)
{
  coverButton_->setToolTip(show ? std::optional(coverButtonToolTip_) : std::nullopt);
  titleLabel_->setToolTip(show ? std::optional(titleLabelToolTip_) : std::nullopt);
  authorLabel_->setToolTip(show ? std::optional(authorLabelToolTip_) : std::nullopt);
  innerView_->setToolTip(show ? std::optional(innerViewToolTip_) : std::nullopt);
  showResultsButton_->setToolTip(show ? std::optional(showResultsButtonToolTip_) : std::nullopt);
}

void LibraryContentMatchItem::bindControls()
{
  subscriptions_.clear();
  const auto weak = weakSelf();
  subscriptions_.push_back(showResultsButton_->pressed().sink(
      weak, [](LibraryContentMatchItem& self) { self.showMatches(self.showResultsButton_); }));
  coverButton_->setOverrideTabHandling(true);
  subscriptions_.push_back(coverButton_->tabPressed().sink(weak, [](LibraryContentMatchItem& self) {
    if (const auto window = self.coverButton_->window())
      window->selectKeyViewFollowingView(self.coverButton_);
  }));
  subscriptions_.push_back(coverButton_->backTabPressed().sink(weak, [](LibraryContentMatchItem& self) {
    if (self.backtabMethod_)
      self.backtabMethod_();
  }));
  subscriptions_.push_back(
      innerView_->pressed().sink(weak, [](LibraryContentMatchItem& self) { self.showMatches(self.coverButton_); }));
  subscriptions_.push_back(
      Observable<void>::merge(coverButton_->pressed(), titleLabel_->pressed(), authorLabel_->pressed())
          .sink(weak, [](LibraryContentMatchItem& self) { self.openFirstHit(); }));
  const auto library = libraryCoordinator_.lock();
  if (library)
    subscriptions_.push_back(library->infoPanelShowing.publisher().sink(
        weak, [](LibraryContentMatchItem& self, bool showing) { self.applyToolTips(!showing); }));
  subscriptions_.push_back(innerView_->enteredTrackingArea().sink(weak, [](LibraryContentMatchItem& self) {
    const auto coordinator = self.libraryCoordinator_.lock();
    if (!coordinator || !coordinator->infoPanelShowing.value())
      self.setHovered(true);
  }));
  subscriptions_.push_back(
      innerView_->leftTrackingArea().sink(weak, [](LibraryContentMatchItem& self) { self.setHovered(false); }));
  subscriptions_.push_back(Observable<bool>::merge(coverButton_->focusChange(), titleLabel_->focusChange(),
                                                   authorLabel_->focusChange(), showResultsButton_->focusChange())
                               .sink(weak, [](LibraryContentMatchItem& self, bool focused) {
                                 self.setFocused(focused);
                                 if (const auto coordinator = self.libraryCoordinator_.lock())
                                   coordinator->selectBook(focused ? self.bookViewModel_.lock() : nullptr,
                                                           std::nullopt);
                               }));
}

// The hover ground is the accent, on which the link-coloured count and the grey author
// would vanish: the whole row is the count's click target, so the count shows its
// mouse-over colour, and the author takes that colour too.
void LibraryContentMatchItem::setHovered(bool hovered)
{
  innerView_->setBackgroundColor(hovered ? paletteHoverBackgroundColor() : NSColor::clear());
  showResultsButton_->setRowHovered(hovered);
  showAuthor(hovered ? paletteBrighterText() : paletteNormalText());
}

void LibraryContentMatchItem::showAuthor(const std::shared_ptr<NSColor>& color)
{
  authorLabel_->setAttributedStringValue(NSAttributedString(
      authorLabel_->stringValue(), {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(paragraphStyle_)},
                                    {NSAttributedString::Key::font, systemFont14()},
                                    {NSAttributedString::Key::foregroundColor, color}}));
  authorLabel_->setTextColor(color);
}

void LibraryContentMatchItem::setFocused(bool focused)
{
  if (focused) {
    if (NSApplication::shared()->isFullKeyboardAccessEnabled()) {
      innerView_->setBorderColor(paletteLinkText());
      innerView_->setBorderWidth(3);
    }
    if (const auto book = bookViewModel_.lock(); book && focusMethod_)
      focusMethod_(book);
  } else {
    innerView_->setBorderColor(NSColor::clear());
    innerView_->setBorderWidth(0);
  }
}
