#include "core/mac/controllers/Reader/Search/LibraryMatchViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/BookCoverItem.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSTextAttachment.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"

namespace {
constexpr CGFloat rowWidth = 300;
constexpr CGFloat indicatorSide = 16;
constexpr CGFloat titleTop = 8;
} // namespace

LibraryMatchViewController::LibraryMatchViewController(const NSCoder& coder)
    : TypeAheadResultViewController(coder), downloadedImageView_(make<DownloadProgressImageView>(NSRect{}))
{
}

LibraryMatchViewController::~LibraryMatchViewController() = default;

void LibraryMatchViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, rowWidth, maxImageHeight + 10});
  auto inner = make<BasicView>(NSRect{0, 0, rowWidth, maxImageHeight + 10});
  auto coverFrame = make<BasicView>(NSRect{0, 0, maxImageWidth, maxImageHeight});
  auto cover = make<BasicButton>(NSRect{0, 0, maxImageWidth, maxImageHeight});
  cover->setBordered(false);
  auto title = make<BasicTextField>(NSRect{0, 0, 220, 17});
  auto author = make<BasicTextField>(NSRect{0, 0, 220, 17});
  for (const auto& label : {title, author}) {
    label->setEditable(false);
    label->setBezeled(false);
    label->setBordered(false);
    label->setDrawsBackground(false);
  }
  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(inner);
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(coverFrame), std::shared_ptr<NSView>(title),
                                              std::shared_ptr<NSView>(author)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(view);
  }
  cover->setTranslatesAutoresizingMaskIntoConstraints(false);
  coverFrame->addSubview(cover);
  auto coverWidth = cover->widthAnchor().constraintEqualToConstant(maxImageWidth);
  auto coverHeight = cover->heightAnchor().constraintEqualToConstant(maxImageHeight);
  auto titleLeading = title->leadingAnchor().constraintEqualTo(coverFrame->trailingAnchor(), 15);
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(17);
  auto authorLeading = author->leadingAnchor().constraintEqualTo(coverFrame->trailingAnchor(), 15);
  NSLayoutConstraint::activate({
      inner->topAnchor().constraintEqualTo(root->topAnchor()),
      inner->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      inner->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      inner->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      coverFrame->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 17),
      coverFrame->centerYAnchor().constraintEqualTo(inner->centerYAnchor()),
      coverFrame->widthAnchor().constraintEqualToConstant(maxImageWidth),
      coverFrame->heightAnchor().constraintEqualToConstant(maxImageHeight),
      cover->centerXAnchor().constraintEqualTo(coverFrame->centerXAnchor()),
      cover->centerYAnchor().constraintEqualTo(coverFrame->centerYAnchor()),
      coverWidth,
      coverHeight,
      title->topAnchor().constraintEqualTo(inner->topAnchor(), titleTop),
      titleLeading,
      title->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -17 - indicatorSide),
      titleHeight,
      author->topAnchor().constraintEqualTo(title->bottomAnchor(), 2),
      authorLeading,
      author->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -17),
  });
  inner->addSubview(downloadedImageView_);
  theView_ = root;
  innerView_ = inner;
  bookCoverView_ = coverFrame;
  bookCoverButton_ = cover;
  bookCoverButtonWidthConstraint_ = coverWidth;
  bookCoverButtonHeightConstraint_ = coverHeight;
  titleLabel_ = title;
  titleLeadingConstraint_ = titleLeading;
  titleHeightConstraint_ = titleHeight;
  authorLabel_ = author;
  authorLeadingConstraint_ = authorLeading;
  setView(root);
}

void LibraryMatchViewController::viewDidLoad()
{
  TypeAheadResultViewController::viewDidLoad();
  theView()->setBackgroundColor(paletteAllOnes());
  const auto inner = innerView();
  inner->setBackgroundColor(paletteAllOnes());
  inner->setAcceptsFirst(true);
  inner->setUseBasicFocusMe(true);
  bookCoverView_->setBackgroundColor(NSColor::clear());
  const auto cover = bookCoverButton();
  cover->setBackgroundColor(NSColor::clear());
  cover->setBorderColor(paletteAllOnes());
  cover->setImageScaling(NSImageScaling::scaleAxesIndependently);
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(NSColor::colorWithCalibratedWhite(0, 0.2));
  shadow->setShadowOffset({0, 2});
  shadow->setShadowBlurRadius(2);
  cover->setShadow(shadow);
  cover->setAcceptsFirst(false);
  titleLabel()->setAcceptsFirst(false);
  authorLabel()->setAcceptsFirst(false);
  const CGFloat inset = theView()->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::leftToRight ? 15 : 30;
  titleLeadingConstraint()->setConstant(inset);
  authorLeadingConstraint()->setConstant(inset);
}

void LibraryMatchViewController::attach(const std::shared_ptr<BasicView>& parent,
                                        const std::shared_ptr<NSLayoutConstraint>& heightConstraint)
{
  loadViewIfNeeded();
  parentView_ = parent;
  heightConstraint_ = heightConstraint;
  if (!parent)
    return;
  view()->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent->addSubview(view());
  addFullViewConstraints(view(), parent);
  parent->setBackgroundColor(NSColor::clear());
}

void LibraryMatchViewController::setResult(const TypeAheadResults& result)
{
  loadViewIfNeeded();
  innerView()->setBackgroundColor(paletteAllOnes());
  result_ = result;
  if (const auto* book = std::get_if<TypeAheadResults::Book>(&result.resultType))
    bookViewModel_ = book->bookViewModel;
  const auto bookViewModel = bookViewModel_.lock();
  bookIndentifier_ = bookViewModel ? bookViewModel->book()->id() : std::string();
  if (!bookViewModel)
    return;
  const auto state = bookViewModel->downloadState().value();
  const char* action = "Download book \"%@\"";
  if (state && state->kind == DownloadState::Kind::bookOnDevice)
    action = "Open book \"%@\"";
  else if (state && state->kind == DownloadState::Kind::downloading)
    action = "Canceled Download of Book \"%@\"";
  const auto actionText = String::format(NSLocalizedString(action), bookViewModel->getTitle());
  innerView()->setToolTip(actionText);
  bookCoverButton()->setAccessibilityLabel(actionText);
  bookCoverButton()->setImage(NSImage::imageNamed("default-cover"));
  downloadedImageView_->configure(bookViewModel, nullptr);
  downloadedImageView_->setFrame(NSRect{0, 0, indicatorSide, indicatorSide});

  NSMutableAttributedString title(result.topLine);
  auto attachment = std::make_shared<NSTextAttachment>();
  attachment->setAttachmentCell(std::make_shared<CustomAttachmentCell>(downloadedImageView_));
  title.append(NSAttributedString(attachment));
  titleLabel()->setAttributedStringValue(title);
  fitHeight();
  authorLabel()->setAttributedStringValue(result.bottomLine);
  titleLabel()->setAccessibilityTitle(NSLocalizedString("Book Title"));
  titleLabel()->setAccessibilityRole("");
  authorLabel()->setAccessibilityTitle(NSLocalizedString("Book Author"));
  authorLabel()->setAccessibilityRole("");
  bookCoverButton()->setAccessibilityFrame(innerView()->accessibilityFrame());
  subscriptions_.clear();
  bindRow();
}

void LibraryMatchViewController::bindRow()
{
  const std::weak_ptr<LibraryMatchViewController> weakSelf =
      std::static_pointer_cast<LibraryMatchViewController>(shared_from_this());
  const auto press = [weakSelf] {
    if (const auto self = weakSelf.lock())
      self->pressed().send();
  };
  subscriptions_.push_back(bookCoverButton()->pressed().sink(press));
  subscriptions_.push_back(theView()->pressed().sink(press));
  subscriptions_.push_back(innerView()->pressed().sink(press));
  subscriptions_.push_back(bookCoverView_->pressed().sink(press));
  subscriptions_.push_back(downloadedImageView_->pressed().sink(press));
  subscriptions_.push_back(titleLabel()->pressed().sink(press));
  subscriptions_.push_back(authorLabel()->pressed().sink(press));
  const auto inner = innerView();
  inner->setOverrideArrowHandling(true);
  subscriptions_.push_back(inner->downArrowPressed().sink(weakSelf, [](LibraryMatchViewController& self, bool) {
    if (const auto window = self.view()->window())
      window->selectKeyViewFollowingView(self.innerView());
  }));
  subscriptions_.push_back(inner->upArrowPressed().sink(weakSelf, [](LibraryMatchViewController& self, bool) {
    if (const auto window = self.view()->window())
      window->selectKeyViewPrecedingView(self.innerView());
  }));
  subscriptions_.push_back(theView()->enteredTrackingArea().sink(weakSelf, [](LibraryMatchViewController& self) {
    self.innerView()->setBackgroundColor(paletteHoverBackgroundColor());
  }));
  subscriptions_.push_back(theView()->leftTrackingArea().sink(
      weakSelf, [](LibraryMatchViewController& self) { self.innerView()->setBackgroundColor(paletteAllOnes()); }));
  theView()->addOwnTrackingArea();
  if (const auto book = bookViewModel_.lock())
    imageFetchTask_ = spawn(&LibraryMatchViewController::loadCover, weakSelf, book);
}

Task<> LibraryMatchViewController::loadCover(std::weak_ptr<LibraryMatchViewController> row,
                                             std::shared_ptr<BookViewModel> book)
{
  auto loading = book->loadCoverItem();
  const auto cover = co_await std::move(loading);
  if (Task<>::isCancelled())
    co_return;
  const auto self = row.lock();
  // The row may show another book by now; the check and the cover go in one step.
  if (!self || self->bookIndentifier_.value_or("") != book->book()->id())
    co_return;
  self->setCoverImage(cover ? std::optional<std::vector<std::uint8_t>>(cover->pngData) : std::nullopt);
}

void LibraryMatchViewController::setCoverImage(const std::optional<std::vector<std::uint8_t>>& pngData)
{
  const auto decoded = pngData ? NSImage::initWithData(*pngData) : nullptr;
  const auto button = bookCoverButton();
  if (!decoded) {
    button->setImage(NSImage::imageNamed("default-cover"));
    return;
  }
  button->setImage(roundedCorners(decoded, 8));
  const auto shown = button->image();
  imageWidth_ = shown ? shown->size().width : 110;
  imageHeight_ = shown ? shown->size().height : 146;
  if (imageWidth_ > maxImageWidth || imageHeight_ > maxImageHeight) {
    const CGFloat scale = std::min(maxImageHeight / imageHeight_, maxImageWidth / imageWidth_);
    imageWidth_ *= scale;
    imageHeight_ *= scale;
  }
  bookCoverButtonWidthConstraint_->setConstant(imageWidth_);
  bookCoverButtonHeightConstraint_->setConstant(imageHeight_);
}

CGFloat LibraryMatchViewController::fitHeight()
{
  if (!result_)
    return 0;
  const auto label = titleLabel();
  const CGFloat titleHeight = height(label->attributedStringValue(), label->frame().size.width, 2);
  const CGFloat rowHeight = std::max(titleHeight + 28, maxImageHeight + 10);
  if (const auto constraint = heightConstraint_.get())
    constraint->setConstant(rowHeight);
  titleHeightConstraint_->setConstant(titleHeight);
  placeDownloadIndicator();
  return rowHeight;
}

void LibraryMatchViewController::viewDidLayout()
{
  TypeAheadResultViewController::viewDidLayout();
  placeDownloadIndicator();
}

void LibraryMatchViewController::placeDownloadIndicator()
{
  // Right after the title's last line, 3 points on.
  const auto label = titleLabel();
  if (!result_ || !label)
    return;
  const NSRect frame = label->frame();
  const CGFloat width = frame.size.width;
  const NSSize oneLine = result_->topLine.size();
  const long lines = std::min<long>(2, std::max<long>(1, numberOfLines(result_->topLine, width)));
  const CGFloat x = frame.origin.x + (lines == 1 ? std::min(oneLine.width, width) : width) + 3;
  const CGFloat lineHeight = lines > 0 ? titleHeightConstraint_->constant() / CGFloat(lines) : indicatorSide;
  const CGFloat lastLineBottom = frame.origin.y + frame.size.height - lineHeight * CGFloat(lines);
  downloadedImageView_->setFrameOrigin(NSPoint{x, lastLineBottom + (lineHeight - indicatorSide) / 2});
}

void LibraryMatchViewController::viewDidAppear()
{
  TypeAheadResultViewController::viewDidAppear();
  theView()->addOwnTrackingArea();
}

void LibraryMatchViewController::viewDidDisappear()
{
  TypeAheadResultViewController::viewDidDisappear();
  theView()->removeOwnTrackingAreas();
}
