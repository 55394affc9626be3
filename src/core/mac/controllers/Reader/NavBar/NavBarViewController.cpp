#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/NavBar/CustomSliderCell.h"
#include "core/mac/controllers/Reader/NavBar/NavBarSlider.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/popups/InfoViewController.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/BookmarksViewModel.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSEventMonitor.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/Timer.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/Driver.h"

#include <charconv>

namespace {

constexpr const char* pageLabelChangedSelector = "pageLabelChanged:";
constexpr const char* sliderChangedSelector = "sliderChanged:";
constexpr const char* resetPageLabelChangeSelector = "resetPageLabelChange";

constexpr CGFloat buttonSide = 28;
constexpr CGFloat rowInset = 8;
constexpr CGFloat gap = 8;
constexpr CGFloat wideField = 100;
constexpr CGFloat wideTrailing = 50;
constexpr CGFloat narrowField = 40;
constexpr CGFloat narrowTrailing = 110;

const char* const filledBookmarkImage = "bookmark.fill";

// A whole base-10 integer: an optional sign, then digits only; none when it does not
// fit an int.
std::optional<int> wholeNumber(const std::string& text)
{
  std::string_view digits(text);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const std::string signedDigits = (negative ? "-" : "") + std::string(digits);
  int value = 0;
  const auto [end, error] = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
  if (error != std::errc() || end != signedDigits.data() + signedDigits.size())
    return std::nullopt;
  return value;
}

NSAttributedString centred(const std::string& text, const std::shared_ptr<NSMutableParagraphStyle>& style)
{
  return NSAttributedString(text, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(style)},
                                   {NSAttributedString::Key::font, NSFont::systemFont(13)},
                                   {NSAttributedString::Key::foregroundColor, paletteBrighterText()}});
}

} // namespace

NavBarViewController::NavBarViewController() : NavBarViewController(NSCoder{}) {}

NavBarViewController::NavBarViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>()),
      popupCloseTimer_(std::make_shared<Timer>())
{
  registerActions();
}

NavBarViewController::~NavBarViewController()
{
  NSObject::cancelPreviousPerformRequests(this);
  popupCloseTimer_->invalidate();
}

void NavBarViewController::registerActions()
{
  addAction(pageLabelChangedSelector, [this](const std::any&) { pageLabelChanged(); });
  addAction(sliderChangedSelector, [this](const std::any&) { sliderChanged(); });
  addAction(resetPageLabelChangeSelector, [this](const std::any&) { resetPageLabelChange(); });
}

std::weak_ptr<NavBarViewController> NavBarViewController::weakSelf()
{
  return std::static_pointer_cast<NavBarViewController>(shared_from_this());
}

// One row: previous, the field with "/" and the last page, next, the slider taking the
// rest, the bookmark and "Back to Page". Every control shares one top and height, so
// the window's key-view loop, which orders siblings by position, walks the row in that order.
void NavBarViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 800, barHeight});
  auto prev = make<BasicButton>(NSRect{0, 0, buttonSide, buttonSide});
  auto field = make<NSTextField>(NSRect{0, 0, wideField, buttonSide});
  auto slash = NSTextField::labelWithString("");
  auto last = NSTextField::labelWithString("");
  auto next = make<BasicButton>(NSRect{0, 0, buttonSide, buttonSide});
  auto slider = make<NavBarSlider>(NSRect{0, 0, 300, 24});
  auto bookmark = make<TintedImageButton>(NSRect{0, 0, buttonSide, buttonSide});
  auto back = make<ButtonWithImageSpace>(NSRect{0, 0, 120, buttonSide});
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(prev), std::shared_ptr<NSView>(field), std::shared_ptr<NSView>(slash),
        std::shared_ptr<NSView>(last), std::shared_ptr<NSView>(next), std::shared_ptr<NSView>(slider),
        std::shared_ptr<NSView>(bookmark), std::shared_ptr<NSView>(back)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    theView_->addSubview(view);
  }
  for (const auto& button : {prev, next, std::static_pointer_cast<BasicButton>(bookmark)})
    button->setBordered(false);
  field->setEditable(true);
  field->setBezeled(false);
  field->setAlignment(NSTextAlignment::center);
  field->setTarget(shared_from_this());
  field->setAction(std::string(pageLabelChangedSelector));
  slider->setTarget(shared_from_this());
  slider->setAction(std::string(sliderChangedSelector));

  const auto& root = theView_;
  auto fieldWidth = field->widthAnchor().constraintEqualToConstant(wideField);
  auto fieldTrailing = next->leadingAnchor().constraintEqualTo(field->trailingAnchor(), wideTrailing);
  NSLayoutConstraint::activate({
      prev->leadingAnchor().constraintEqualTo(root->leadingAnchor(), gap),
      prev->topAnchor().constraintEqualTo(root->topAnchor(), rowInset),
      prev->widthAnchor().constraintEqualToConstant(buttonSide),
      prev->heightAnchor().constraintEqualToConstant(buttonSide),
      field->leadingAnchor().constraintEqualTo(prev->trailingAnchor(), gap),
      field->topAnchor().constraintEqualTo(root->topAnchor(), rowInset),
      field->heightAnchor().constraintEqualToConstant(buttonSide),
      fieldWidth,
      slash->leadingAnchor().constraintEqualTo(field->trailingAnchor(), 4),
      slash->topAnchor().constraintEqualTo(root->topAnchor(), rowInset),
      slash->heightAnchor().constraintEqualToConstant(buttonSide),
      slash->widthAnchor().constraintEqualToConstant(12),
      last->leadingAnchor().constraintEqualTo(slash->trailingAnchor(), 2),
      last->topAnchor().constraintEqualTo(root->topAnchor(), rowInset),
      last->heightAnchor().constraintEqualToConstant(buttonSide),
      last->trailingAnchor().constraintLessThanOrEqualTo(next->leadingAnchor(), -4),
      fieldTrailing,
      next->topAnchor().constraintEqualTo(root->topAnchor(), rowInset),
      next->widthAnchor().constraintEqualToConstant(buttonSide),
      next->heightAnchor().constraintEqualToConstant(buttonSide),
      slider->leadingAnchor().constraintEqualTo(next->trailingAnchor(), 2 * gap),
      slider->topAnchor().constraintEqualTo(root->topAnchor(), rowInset),
      slider->heightAnchor().constraintEqualToConstant(buttonSide),
      bookmark->leadingAnchor().constraintEqualTo(slider->trailingAnchor(), 2 * gap),
      bookmark->topAnchor().constraintEqualTo(root->topAnchor(), rowInset),
      bookmark->widthAnchor().constraintEqualToConstant(buttonSide),
      bookmark->heightAnchor().constraintEqualToConstant(buttonSide),
      back->leadingAnchor().constraintEqualTo(bookmark->trailingAnchor(), gap),
      back->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -gap),
      back->topAnchor().constraintEqualTo(root->topAnchor(), rowInset),
      back->heightAnchor().constraintEqualToConstant(buttonSide),
  });

  setView(root);
  bookmarkButton_ = bookmark;
  bookLocationSlider_ = slider;
  prevPageButton_ = prev;
  pageLabel_ = field;
  pageLabelWidthConstraint_ = fieldWidth;
  pageLabelTrailingConstraint_ = fieldTrailing;
  slashLabel_ = slash;
  lastPageLabel_ = last;
  nextPageButton_ = next;
  backToPreviousPageButton_ = back;
}

void NavBarViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  const auto field = pageLabel();
  field->setStringValue("");
  field->setFont(NSFont::systemFont(13));
  const auto bookmark = bookmarkButton();
  bookmark->setToolTip(NSLocalizedString("Add Bookmark"));
  bookmark->setAccessibilityLabel(NSLocalizedString("Add Bookmark"));
  bookmark->setAccessibilityHelp(std::nullopt);
  const std::pair<std::shared_ptr<NSView>, const char*> described[] = {
      {prevPageButton(), "Previous Page"}, {nextPageButton(), "Next Page"},
      {field, "Go to Page"}, {lastPageLabel(), "Last page"}};
  for (const auto& [view, text] : described) {
    view->setToolTip(NSLocalizedString(text));
    view->setAccessibilityLabel(NSLocalizedString(text));
    view->setAccessibilityHelp(std::nullopt);
  }
  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
  const auto book = bookViewModel_.lock();
  const bool labelled = book && book->hasPageLabels();
  field->setHidden(!labelled);
  slashLabel()->setHidden(!labelled);
  isRtoL_ = theView_->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  bookmark->setUsingBaseImage(false);
  bookmark->setNeedsDisplay(true);
  backToPreviousPageButton()->setHidden(true);
  focusNextPageAfterNavigate_ = focusPrevPageAfterNavigate_ = focusSelectPageAfterNavigate_ = false;

  field->setDrawsBackground(true);
  field->setBackgroundColor(paletteAllOnes());
  field->setTextColor(paletteBrighterText());
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(paletteDropShadow());
  shadow->setShadowOffset({2, 2});
  shadow->setShadowBlurRadius(2);
  field->setShadow(shadow);

  const auto chevron = tinted(NSImage::imageNamed("chevron_left_large"), paletteLinkText());
  const auto turned = rotatedHalfTurn(chevron);
  prevPageButton()->setImage(isRtoL_ ? turned : chevron);
  nextPageButton()->setImage(isRtoL_ ? chevron : turned);

  if (auto cell = std::dynamic_pointer_cast<CustomSliderCell>(bookLocationSlider()->sliderCell()))
    cell->setColors(paletteThemeColor4A(), paletteSliderEmpty());

  bookmark->setBaseImage({NSImage::imageNamed(filledBookmarkImage), paletteBrandPrimary(), std::nullopt});
  bookmark->setAltImage({NSImage::imageNamed("bookmark"), paletteSliderEmpty()});
  bookmark->setUsingBaseImage(false);

  ButtonWithImageSpace::Setup back;
  back.title = NSLocalizedString("Back to Page");
  back.toolTip = String::format(NSLocalizedString("%@ (⌘J)"), NSLocalizedString("Back to previous page"));
  back.image = NSImage::imageNamed("iconprevious-arrow");
  back.imageColor = paletteBrandPrimary();
  back.mouseOverImageColor = paletteBrandSecondary();
  back.textColor = paletteBrandPrimary();
  back.mouseOverTextColor = paletteBrandSecondary();
  back.font = NSFont::systemFont(12, NSFont::Weight::medium);
  back.backgroundColor = paletteDefaultBackground();
  back.mouseOverBackgroundColor = paletteDefaultBackground();
  back.maxRows = 1;
  back.imageSpacing = 12;
  back.horizontalBorder = 0;
  back.centered = false;
  back.trailing = false;
  back.imageHugsTitle = true;
  back.circleOnMouseOver = false;
  back.isBigButton = false;
  backToPreviousPageButton()->setup(back);
}

void NavBarViewController::populate(const std::shared_ptr<ViewerBookViewController>& lexivaneBookVC,
                                    const std::shared_ptr<BookReaderDelegate>& bookReaderDelegate,
                                    const std::shared_ptr<BookViewModel>& bookViewModel,
                                    const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                    const std::shared_ptr<TintedImageButton>& workbookButton,
                                    const std::shared_ptr<BookmarksViewModel>& bookmarksViewModel,
                                    const std::shared_ptr<BookContainerViewController>& bookContainerViewController,
                                    const std::shared_ptr<BookState>& bookState,
                                    const std::shared_ptr<TOCCoordinator>& tocCoordinator)
{
  assertMainThread("NavBarViewController.populate");
  loadViewIfNeeded();
  lexivaneBookVC_ = lexivaneBookVC;
  bookReaderDelegate_ = bookReaderDelegate;
  bookViewModel_ = bookViewModel;
  readerViewModel_ = readerViewModel;
  workbookButton_ = workbookButton;
  bookmarksViewModel_ = bookmarksViewModel;
  bookContainerViewController_ = bookContainerViewController;
  bookState_ = bookState;
  tocCoordinator_ = tocCoordinator;
  isPagelabelChange_ = pageIsAtBottom_ = continuousScrollOn_ = false;
  if (bookViewModel && bookViewModel->hasPageLabels() && readerViewModel)
    readerViewModel->bindGoToPage(goToPageRequests.asDriver());
  updatePageLabels({});
  bindReader();
  bindBookmarks();
  bookLocationSlider()->configure(readerViewModel, lexivaneBookVC, bookReaderDelegate, bookContainerViewController);
  suppressBackToPageButton();
  bookmarkButton()->setHidden(bookViewModel && bookViewModel->book()->isSideLoaded());
}

void NavBarViewController::bindReader()
{
  subscriptions_.clear();
  const auto readerViewModel = readerViewModel_.lock();
  if (!readerViewModel)
    return;
  const auto weak = weakSelf();
  subscriptions_.push_back(prevPageButton()->pressed().sink(weak, [](NavBarViewController& bar) {
    bar.focusPrevPageAfterNavigate_ = true;
    bar.watchForClicksElsewhere();
    bar.previousPage();
  }));
  subscriptions_.push_back(nextPageButton()->pressed().sink(weak, [](NavBarViewController& bar) {
    bar.focusNextPageAfterNavigate_ = true;
    bar.watchForClicksElsewhere();
    bar.nextPage(false);
  }));
  subscriptions_.push_back(backToPreviousPageButton()->pressed().sink(
      weak, [](NavBarViewController& bar) { bar.backToPreviousPage(); }));
  subscriptions_.push_back(
      bookmarkButton()->pressed().sink(weak, [](NavBarViewController& bar) { bar.toggleBookmark(); }));

  readerViewModel->continuousScrollingIsOnDriver()
      .drive(weak,
             [](NavBarViewController& bar, bool isOn) {
               bar.continuousScrollOn_ = isOn;
               bar.updatePageButtons();
             })
      .disposed(disposeBag_);
  const auto delegate = bookReaderDelegate_.lock();
  if (!delegate)
    return;
  delegate->didNavigate()
      .subscribe(weak,
                 [](NavBarViewController& bar, const JQBookLocation& location) {
                   bar.updateLocation(location);
                   bar.refreshBackToPageButton();
                   bar.scheduleFocusRestore();
                 })
      .disposed(disposeBag_);
  delegate->didScroll()
      .subscribe(weak,
                 [](NavBarViewController& bar, const JQBookLocation& location) {
                   if (!bar.isPagelabelChange_)
                     bar.updateLocation(location);
                 })
      .disposed(disposeBag_);
  delegate->didStartLoadingPage()
      .asDriver(Driver<void>::empty())
      .drive(weak, [](NavBarViewController& bar) { bar.pageIsAtBottom_ = false; })
      .disposed(disposeBag_);
  delegate->didFinishLoadingPage()
      .asDriver(Driver<void>::empty())
      .drive(weak, [](NavBarViewController& bar) { bar.scheduleFocusRestore(); })
      .disposed(disposeBag_);
  delegate->didScrollToEnd()
      .subscribe(weak, [](NavBarViewController& bar,
                          const BookReaderDelegate::ScrollToEnd& end) { bar.pageIsAtBottom_ = std::get<0>(end); })
      .disposed(disposeBag_);
}

// Page labels and turning.

std::optional<int> NavBarViewController::largestIntegerLabel(const PageLabels& labels)
{
  std::optional<int> largest;
  for (const auto& entry : labels)
    if (const auto number = wholeNumber(entry.first); number && (!largest || *number > *largest))
      largest = number;
  return largest;
}

void NavBarViewController::setLastPageText(int number)
{
  lastPageLabel()->setAttributedStringValue(centred(String::format("%d", number), paragraphCenteredStyle_));
}

void NavBarViewController::updatePageLabels(const PageLabels& pageLabels)
{
  labelJumps_.reset();
  if (pageLabels.empty()) {
    cachedPageLabels_.clear();
    pageLabelIndex_.reset();
    lastPageLabel()->setHidden(true);
    pageLabel()->setHidden(true);
    slashLabel()->setHidden(true);
    updatePageButtons();
    if (currentLocation_)
      updateLocation(*currentLocation_);
    return;
  }
  pageLabel()->setHidden(false);
  cachedPageLabels_ = pageLabels;
  updatePageButtons();
  if (currentLocation_)
    updateLocation(*currentLocation_);
  pageLabelWidthConstraint()->setConstant(wideField);
  pageLabelTrailingConstraint()->setConstant(wideTrailing);
  slashLabel()->setAttributedStringValue(centred("/", paragraphCenteredStyle_));
  lastPageLabel()->setHidden(true);
  slashLabel()->setHidden(true);
  const auto largest = largestIntegerLabel(pageLabels).value_or(0);
  if (largest > 0) {
    setLastPageText(largest);
    lastPageLabel()->setHidden(false);
    slashLabel()->setHidden(false);
    pageLabelWidthConstraint()->setConstant(narrowField);
    pageLabelTrailingConstraint()->setConstant(narrowTrailing);
    return;
  }
  if (currentLocation_)
    updateLocation(*currentLocation_);
}

void NavBarViewController::updateLocation(const JQBookLocation& location)
{
  currentLocation_ = location;
  auto book = bookViewModel_.lock();
  if (!book)
    return;
  const auto chapterTitle = book->book()->chapterTitle(location);
  pageLabelIndex_.reset();
  for (std::size_t index = 0; index < cachedPageLabels_.size(); ++index) {
    const auto& entry = cachedPageLabels_[index].second;
    if (!entry)
      continue;
    const auto order = entry->compare(location);
    if (order == 1) {
      pageLabelIndex_ = index;
      break;
    }
    if (order == 2) {
      pageLabelIndex_ = index == 0 ? 0 : index - 1;
      break;
    }
  }
  // While label jumps run, a report of one of them (or of the top of its page, just
  // above its label) leaves the field on the last label asked for.
  if (labelJumps_) {
    const auto [first, last] = *labelJumps_;
    if (pageLabelIndex_ && *pageLabelIndex_ + 1 >= first && *pageLabelIndex_ <= last && last < cachedPageLabels_.size())
      pageLabelIndex_ = last;
    else
      labelJumps_.reset();
  }
  std::string label;
  if (pageLabelIndex_) {
    label = cachedPageLabels_[*pageLabelIndex_].first;
  } else if (auto stillThere = bookViewModel_.lock()) {
    label = stillThere->book()->pageLabel(location);
    for (std::size_t index = 0; index < cachedPageLabels_.size(); ++index)
      if (cachedPageLabels_[index].first == label) {
        pageLabelIndex_ = index;
        break;
      }
  }
  updatePageButtons();
  bookLocationSlider()->setLocationTooltip(label, chapterTitle);
  if (pageLabel()->stringValue() != label)
    pageLabel()->setStringValue(label);
  pageLabel()->setAccessibilityLabel(String::format(NSLocalizedString("Page %@"), label));
  updateBookmarkButton();
}

bool NavBarViewController::bookIsPDF() const
{
  const auto book = bookViewModel_.lock();
  return book && book->book()->contentKind() == JQContentKindEnum::pdf;
}

void NavBarViewController::updatePageButtons()
{
  if (continuousScrollOn_) {
    if (bookViewModel_.expired())
      return;
    if (bookIsPDF() && !cachedPageLabels_.empty()) {
      const auto text = pageLabel()->stringValue();
      for (std::size_t index = 0; index < cachedPageLabels_.size(); ++index)
        if (cachedPageLabels_[index].first == text) {
          prevPageButton()->setEnabled(index >= 1);
          nextPageButton()->setEnabled(index + 1 < cachedPageLabels_.size());
          return;
        }
    }
  }
  prevPageButton()->setEnabled(hasPreviousPage());
  nextPageButton()->setEnabled(hasNextPage());
}

void NavBarViewController::sendUserChangedPage()
{
  if (auto container = bookContainerViewController_.lock())
    container->userChangedPage.send();
}

void NavBarViewController::jumpToLabel(std::size_t index)
{
  NSObject::cancelPreviousPerformRequests(this);
  isPagelabelChange_ = true;
  labelJumps_ = {labelJumps_ ? labelJumps_->first : index, index};
  pageLabelIndex_ = index;
  NSObject::perform(shared_from_this(), resetPageLabelChangeSelector, pageLabelChangeMark);
  sendUserChangedPage();
  if (auto viewer = lexivaneBookVC_.lock()) {
    viewer->navigate(*cachedPageLabels_[index].second);
    // A step to the next or previous page label turns the page: like a turn of the
    // viewer's own, it leaves no way back. Kept, the step's record would offer Back to Page
    // at the next arrival, such as the new layout when a panel opens beside the page.
    viewer->clearNavigationHistory();
  }
  // The viewer is at the new place at once and tells so on a later turn: the buttons
  // follow it now, or a press before it tells (Next right after Previous at the book's
  // end) is lost on a button still off.
  updatePageButtons();
}

void NavBarViewController::nextPage(bool viewerPageOnly)
{
  suppressBackToPageButton();
  const auto book = bookViewModel_.lock();
  const auto viewer = lexivaneBookVC_.lock();
  if (!book || !viewer)
    return;
  const auto count = cachedPageLabels_.size();
  const bool byLabel = !viewerPageOnly && !isPaginated && (!bookIsPDF() || continuousScrollOn_) && count > 0 &&
                       !pageIsAtBottom_ && prefersFacingPages() != true && pageLabelIndex_ &&
                       *pageLabelIndex_ + 1 < count && cachedPageLabels_[*pageLabelIndex_ + 1].second;
  if (byLabel) {
    jumpToLabel(*pageLabelIndex_ + 1);
    return;
  }
  sendUserChangedPage();
  logEvent(AnalyticsEvent::jump_next, {{"zpid", book->book()->id()}});
  viewer->nextPage();
  updatePageButtons();
}

void NavBarViewController::previousPage()
{
  suppressBackToPageButton();
  const auto book = bookViewModel_.lock();
  const auto viewer = lexivaneBookVC_.lock();
  if (!book || !viewer)
    return;
  const auto count = cachedPageLabels_.size();
  const bool byLabel = (!bookIsPDF() || continuousScrollOn_) && count > 0 && prefersFacingPages() != true &&
                       !isPaginated && pageLabelIndex_ && *pageLabelIndex_ > 0 && *pageLabelIndex_ < count &&
                       cachedPageLabels_[*pageLabelIndex_ - 1].second;
  if (byLabel) {
    jumpToLabel(*pageLabelIndex_ - 1);
    return;
  }
  sendUserChangedPage();
  logEvent(AnalyticsEvent::jump_previous, {{"zpid", book->book()->id()}});
  viewer->previousPage();
  updatePageButtons();
}

void NavBarViewController::resetPageLabelChange()
{
  isPagelabelChange_ = false;
  labelJumps_.reset();
}

void NavBarViewController::pageLabelChanged()
{
  const auto text = pageLabel()->stringValue();
  if (text.empty())
    return;
  logDebug("pageLabelChanged to: " + text);
  sendUserChangedPage();
  focusSelectPageAfterNavigate_ = true;
  watchForClicksElsewhere();
  goToPageLabel(text);
}

void NavBarViewController::goToPageLabel(const std::string& text)
{
  if (text.empty())
    return;
  sendUserChangedPage();
  goToPageRequests.accept(text);
}

void NavBarViewController::sliderChanged() { bookLocationSlider()->handleAction(); }

std::optional<bool> NavBarViewController::prefersFacingPages() const
{
  const auto readerViewModel = readerViewModel_.lock();
  if (!readerViewModel || !readerViewModel->navigationProtocol ||
      !readerViewModel->navigationProtocol->canSetFacingPages())
    return std::nullopt;
  return readerViewModel->navigationProtocol->preferFacingPages();
}

bool NavBarViewController::hasNextPage() const
{
  const auto viewer = lexivaneBookVC_.lock();
  return viewer && viewer->hasNextPage();
}

bool NavBarViewController::hasPreviousPage() const
{
  const auto viewer = lexivaneBookVC_.lock();
  return viewer && viewer->hasPreviousPage();
}

bool NavBarViewController::isAtBookStart() const { return bookLocationSlider()->isAtStart(); }

void NavBarViewController::goToBookStart() { bookLocationSlider()->goToStart(); }

// Back to page.

void NavBarViewController::refreshBackToPageButton()
{
  if (ignoreForwardBack_)
    return;
  const auto viewer = lexivaneBookVC_.lock();
  const bool show =
      viewer && (!viewer->backNavigationList().empty() || !viewer->forwardNavigationList().empty());
  backToPreviousPageButton()->setHidden(!show);
}

void NavBarViewController::suppressBackToPageButton()
{
  ignoreForwardBack_ = true;
  backToPreviousPageButton()->setHidden(true);
  DispatchQueue::main().asyncAfter(backToPageHoldOff, [weak = weakSelf()] {
    if (auto bar = weak.lock())
      bar->ignoreForwardBack_ = false;
  });
}

void NavBarViewController::backToPreviousPage()
{
  const auto viewer = lexivaneBookVC_.lock();
  if (!viewer)
    return;
  auto list = viewer->backNavigationList();
  if (list.empty())
    list = viewer->forwardNavigationList();
  if (!list.empty())
    viewer->navigate(list.front());
}

bool NavBarViewController::isBackToPageButtonVisible() const { return !backToPreviousPageButton()->isHidden(); }

// Focus.

void NavBarViewController::scheduleFocusRestore()
{
  auto self = std::static_pointer_cast<NavBarViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(focusRestoreDelay, [self] { self->restoreFocusAfterNavigate(); });
}

void NavBarViewController::restoreFocusAfterNavigate()
{
  if (const auto window = theView_ ? theView_->window() : nullptr) {
    if (focusNextPageAfterNavigate_)
      window->selectKeyViewFollowingView(lastPageLabel());
    else if (focusPrevPageAfterNavigate_)
      window->selectKeyViewPrecedingView(pageLabel());
    else if (focusSelectPageAfterNavigate_)
      window->selectKeyViewPrecedingView(lastPageLabel());
  }
  focusNextPageAfterNavigate_ = focusPrevPageAfterNavigate_ = focusSelectPageAfterNavigate_ = false;
  clicksElsewhere_.reset();
}

void NavBarViewController::watchForClicksElsewhere()
{
  // The person who clicks into the page (or anywhere else in the window) before the
  // second is up has put the keyboard there: it stays, rather than going back to the bar.
  clicksElsewhere_ = NSEventMonitor::addLocalMonitor([weak = weakSelf()](const NSEvent& event) {
    const auto bar = weak.lock();
    if (!bar || (event.type() != NSEventType::leftMouseDown && event.type() != NSEventType::rightMouseDown))
      return;
    const auto window = bar->theView_ ? bar->theView_->window() : nullptr;
    if (!window || event.window() != window)
      return;
    if (bar->theView_->bounds().contains(bar->theView_->convertFrom(event.locationInWindow(), nullptr)))
      return;
    bar->focusNextPageAfterNavigate_ = bar->focusPrevPageAfterNavigate_ = bar->focusSelectPageAfterNavigate_ = false;
    // Not dropped from inside its own call: the restore lets it go.
  });
}

// Bookmarks.

void NavBarViewController::bindBookmarks()
{
  const auto model = bookmarksViewModel_.lock();
  if (!model)
    return;
  model->items()
      .asDriver(Bookmarks{})
      .drive(weakSelf(),
             [](NavBarViewController& bar, const Bookmarks& list) {
               bar.bookmarks_ = list;
               bar.updateBookmarkButton();
             })
      .disposed(disposeBag_);
}

std::shared_ptr<BookmarkViewModel> NavBarViewController::currentPageBookmark() const
{
  const auto text = pageLabel()->stringValue();
  if (!text.empty()) {
    for (const auto& bookmark : bookmarks_)
      if (bookmark->pageLabel == text)
        return bookmark;
    return nullptr;
  }
  if (!currentLocation_)
    return nullptr;
  const auto cfi = currentLocation_->getCFI();
  for (const auto& bookmark : bookmarks_)
    if (bookmark->location.getCFI() == cfi)
      return bookmark;
  return nullptr;
}

void NavBarViewController::showBookmarked(bool bookmarked)
{
  const auto button = bookmarkButton();
  button->setUsingBaseImage(bookmarked);
  button->setNeedsDisplay(true);
  button->setToolTip(NSLocalizedString(bookmarked ? "Remove Bookmark" : "Add Bookmark"));
}

void NavBarViewController::updateBookmarkButton() { showBookmarked(currentPageBookmark() != nullptr); }

void NavBarViewController::toggleBookmark()
{
  if (const auto bookmark = currentPageBookmark()) {
    // A bookmark that could not be removed (the person is told why) stays shown.
    showBookmarked(!bookmark->collection->deleteBookmark(bookmark->token));
    return;
  }
  const auto viewer = lexivaneBookVC_.lock();
  // Only a bookmark that was made turns the button on and spends the tip.
  if (viewer && viewer->makeUserBookmark()) {
    showBookmarked(true);
    showBookmarkTipIfNeeded();
    return;
  }
  updateBookmarkButton();
}

void NavBarViewController::addBookmark()
{
  const auto viewer = lexivaneBookVC_.lock();
  if (!viewer)
    return;
  viewer->clearTextSelection();
  viewer->makeUserBookmark();
}

std::optional<std::string> NavBarViewController::unbookmarkedCurrentPageLabel() const
{
  const auto toc = tocCoordinator_.lock();
  const auto label = toc ? toc->currentPageLabel() : std::nullopt;
  if (!label)
    return std::nullopt;
  for (const auto& bookmark : bookmarks_)
    if (bookmark->pageLabel == *label)
      return std::nullopt;
  return label;
}

bool NavBarViewController::hasSeenBookmarkTooltip() const
{
  return bookState_ && bookState_->userHasSeenBookmarkTooltip();
}

void NavBarViewController::setHasSeenBookmarkTooltip()
{
  if (bookState_)
    bookState_->setUserHasSeenBookmarkTooltip(true);
}

void NavBarViewController::showBookmarkTipIfNeeded()
{
  if (haveShownBookmarkHelp_)
    return;
  haveShownBookmarkHelp_ = true;
  if (hasSeenBookmarkTooltip())
    return;
  setHasSeenBookmarkTooltip();
  showInstructionPopup(NSLocalizedString("Access a list of your bookmarks at anytime in the workbook."),
                       workbookButton_.lock(), tinted(NSImage::imageNamed("bookmarks"), paletteThemeColor6A()));
}

const std::shared_ptr<InfoViewController>& NavBarViewController::infoPopupVC()
{
  if (!infoPopupVC_) {
    if (!navbarStoryboard_)
      navbarStoryboard_ = std::make_shared<NSStoryboard>("Navbar");
    infoPopupVC_ = instantiateControllerOrFail<InfoViewController>(*navbarStoryboard_);
    infoPopupVC_->loadViewIfNeeded();
    infoPopupVC_->setPopupStyle(true);
  }
  return infoPopupVC_;
}

void NavBarViewController::showInstructionPopup(const std::string& text, const std::shared_ptr<NSView>& anchor,
                                                const std::shared_ptr<NSImage>& image)
{
  if (instructionPopup_)
    instructionPopup_->close();
  const NSAttributedString attributed(text,
                                      {{NSAttributedString::Key::font, NSFont::systemFont(13, NSFont::Weight::semibold)},
                                       {NSAttributedString::Key::foregroundColor, paletteBrighterText()}});
  infoPopupVC()->setText(attributed, image);
  instructionPopup_ = std::make_shared<Popovers>(PopoversStyle::transient, infoPopupVC(),
                                                 NSLocalizedString("View Options"), anchor, NSRectEdge::maxY);
  instructionPopup_->show();
  popupCloseTimer_ = Timer::scheduledTimer(tipCloseDelay, false, [weak = weakSelf()](Timer&) {
    if (auto bar = weak.lock())
      bar->closePopup();
  });
}

void NavBarViewController::closePopup()
{
  if (instructionPopup_)
    instructionPopup_->close();
}
