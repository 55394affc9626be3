#include "core/mac/controllers/Library/Downloads/DownloadsDetailsViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Library/Downloads/DownloadDetailsItem.h"
#include "core/mac/controllers/Library/Downloads/DownloadsViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/RowIdentity.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSProgressIndicator.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat detailsWidth = 420;
constexpr CGFloat topHeight = 150;

std::shared_ptr<BasicTextField> makeLabel(NSRect frame)
{
  auto label = make<BasicTextField>(frame);
  label->setEditable(false);
  label->setBordered(false);
  label->setDrawsBackground(false);
  return label;
}

} // namespace

DownloadsDetailsViewController::DownloadsDetailsViewController(const NSCoder& coder)
    : NSViewController(coder), defaultCover_(roundedCorners(NSImage::imageNamed("default-cover"), 8))
{
}

DownloadsDetailsViewController::~DownloadsDetailsViewController() = default;

std::weak_ptr<DownloadsDetailsViewController> DownloadsDetailsViewController::weakSelf()
{
  return std::static_pointer_cast<DownloadsDetailsViewController>(shared_from_this());
}

// The scene: the active book at the top (heading, cover, title, author, bar, Cancel);
// below it the waiting area, whose height the bottom constraint gives.
void DownloadsDetailsViewController::loadView()
{
  topHeight_ = topHeight;
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, detailsWidth, topHeight + closedHeight});
  const auto top = NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::minYMargin};

  auto heading = makeLabel({16, closedHeight + topHeight - 30, 300, 20});
  heading->setAutoresizingMask(top);
  root->addSubview(heading);

  auto coverBox = make<NSView>(NSRect{16, closedHeight + 12, 72, 96});
  coverBox->setAutoresizingMask(top);
  auto cover = make<NSImageView>(NSRect{0, 0, 72, 96});
  cover->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  coverBox->addSubview(cover);
  root->addSubview(coverBox);

  auto title = makeLabel({100, closedHeight + 84, 300, 20});
  auto author = makeLabel({100, closedHeight + 60, 300, 20});
  for (const auto& label : {title, author}) {
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(label);
  }
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(20);
  auto authorHeight = author->heightAnchor().constraintEqualToConstant(20);

  auto bar = make<BasicView>(NSRect{100, closedHeight + 40, 200, 8});
  bar->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(bar);
  auto barWidth = bar->widthAnchor().constraintEqualToConstant(200);
  auto barHeight = bar->heightAnchor().constraintEqualToConstant(8);

  auto cancel = make<BasicButton>(NSCoder{});
  cancel->setFrame({detailsWidth - 96, closedHeight + 30, 80, 28});
  cancel->setAutoresizingMask(top);
  root->addSubview(cancel);

  auto area = make<NSView>(NSRect{0, 0, detailsWidth, closedHeight});
  area->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(area);
  auto areaHeight = area->heightAnchor().constraintEqualToConstant(closedHeight);
  auto pending = makeLabel({16, openedHeight - 28, 300, 20});
  pending->setAutoresizingMask(top);
  area->addSubview(pending);
  auto line = make<BasicBox>(NSRect{0, openedHeight - 36, detailsWidth, 1});
  line->setAutoresizingMask(top);
  area->addSubview(line);
  auto scroll = make<BasicScrollView>(NSRect{0, 0, detailsWidth, openedHeight - 36});
  scroll->setHasVerticalScroller(true);
  scroll->setDrawsBackground(false);
  scroll->setAutoresizingMask(top);
  auto table = make<BasicTableView>(NSRect{0, 0, detailsWidth, openedHeight - 36});
  table->addTableColumn(std::make_shared<NSTableColumn>("book"));
  table->setRowHeight(DownloadDetailsItem::rowHeight);
  table->register_([] { return make<DownloadDetailsItem>(NSCoder{}); }, DownloadDetailsItem::identifier);
  table->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width});
  scroll->setDocumentView(table);
  area->addSubview(scroll);

  NSLayoutConstraint::activate({
      title->topAnchor().constraintEqualTo(root->topAnchor(), 40),
      title->leadingAnchor().constraintEqualTo(coverBox->trailingAnchor(), 12),
      title->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -16),
      titleHeight,
      author->topAnchor().constraintEqualTo(title->bottomAnchor(), 2),
      author->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
      author->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
      authorHeight,
      bar->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
      bar->topAnchor().constraintEqualTo(root->topAnchor(), topHeight - 42),
      barWidth,
      barHeight,
      area->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      area->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      area->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      areaHeight,
  });
  setView(root);

  currentlyDownloadingLabel_ = heading;
  progressView_ = bar;
  progressViewWidthConstraint_ = barWidth;
  progressViewHeightConstraint_ = barHeight;
  pendingDownloadsLabel_ = pending;
  lineAboveTableView_ = line;
  tableView_ = table;
  coverContainerView_ = coverBox;
  coverContainerViewBottomConstraint_ = areaHeight;
  coverImageView_ = cover;
  titleLabel_ = title;
  titleLabelHeightConstraint_ = titleHeight;
  authorLabel_ = author;
  authorLabelHeightConstraint_ = authorHeight;
  cancelDownloadButton_ = cancel;
}

void DownloadsDetailsViewController::viewDidLoad()
{
  assertMainThread("DownloadsDetailsViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  const auto headingFont = NSFont::boldSystemFont(14);
  currentlyDownloadingLabel()->setAttributedStringValue(
      styled(NSLocalizedString("Currently Downloading:"), headingFont, paletteBrightText()));
  pendingDownloadsLabel()->setAttributedStringValue(
      styled(NSLocalizedString("Pending Downloads:"), headingFont, paletteBrightText()));

  const auto line = lineAboveTableView();
  line->setBackgroundColor(paletteDarkItemBorder());
  line->setBorderColor(fromHex("#DADADA"));
  line->setBoxType(NSBoxType::custom);
  line->setFrame({line->frame().minX(), line->frame().minY(), line->frame().width(), 1});

  const auto cancel = cancelDownloadButton();
  cancel->setupTextButton(NSLocalizedString("Cancel"), NSTextAlignment::center, fromHex("#FFFFFF"),
                          paletteBrandPrimary(), fromHex("#FFFFFF"), paletteBrandSecondary(), 4,
                          NSFont::systemFont(13));
  table()->configure("DownloadsDetailsViewController",
                     std::static_pointer_cast<DownloadsDetailsViewController>(shared_from_this()), nullptr);
  progressIndicatorVC()->install(progressView_.get(), ProgressType::Bar, progressViewWidthConstraint_.get(),
                                 progressViewHeightConstraint_.get(), 1.0);
  coverImageView()->setImage(nullptr);
  cancel->setToolTip(NSLocalizedString("No, don't download the book right now."));
  bindCancelButton();
}

void DownloadsDetailsViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  reloadTable();
  setWaitingAreaByList();
}

NSStoryboard& DownloadsDetailsViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

const std::shared_ptr<ProgressIndicatorViewController>& DownloadsDetailsViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(commonStoryboard());
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}

void DownloadsDetailsViewController::bindCancelButton()
{
  subscriptions_.clear();
  subscriptions_.push_back(cancelDownloadButton()->pressed().sink(weakSelf(), [](DownloadsDetailsViewController& self) {
    const auto active = self.activelyDownloadingViewModel();
    if (!self.libraryCoordinator.lock() || !active)
      return;
    if (active->isDownloading())
      active->openOrDownload();
  }));
}

void DownloadsDetailsViewController::reloadTable()
{
  std::vector<std::any> rows;
  for (const auto& book : pendingBookDownloads_)
    rows.emplace_back(std::static_pointer_cast<RowIdentity>(book));
  table()->loadContent(std::move(rows));
}

void DownloadsDetailsViewController::setWaitingArea(CGFloat height)
{
  coverContainerViewBottomConstraint()->setConstant(height);
  // Closed, the area's contents are out of sight below the active book.
  const bool open = height > closedHeight;
  pendingDownloadsLabel()->superview()->setHidden(!open);
  view()->setFrameSize({view()->frame().width(), topHeight_ + height});
}

void DownloadsDetailsViewController::setWaitingAreaByList()
{
  setWaitingArea(pendingBookDownloads_.empty() ? closedHeight : openedHeight);
}

long DownloadsDetailsViewController::enqueueDownload(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  assertMainThread("DownloadsDetailsViewController.addDownload");
  lastAnnounceTime_.reset();
  if (downloadCount() == 0)
    failureWatches_.clear();
  pendingBookDownloads_.push_back(bookViewModel);
  watchForFailure(bookViewModel);
  reloadTable();
  startNextDownload();
  return static_cast<long>(pendingBookDownloads_.size()) + 1;
}

void DownloadsDetailsViewController::watchForFailure(const std::shared_ptr<BookViewModel>& book)
{
  // The queue hears of a download before its first progress, while the book is still in
  // the cloud: only a return to the cloud after progress ends it.
  auto started = std::make_shared<bool>(false);
  const std::weak_ptr<BookViewModel> weakBook = book;
  failureWatches_.push_back(book->downloadState().publisher().sink(
      [weakThis = weakSelf(), weakBook, started](const std::optional<DownloadState>& state) {
        if (!state)
          return;
        if (state->kind == DownloadState::Kind::downloading) {
          *started = true;
          return;
        }
        if (state->kind != DownloadState::Kind::bookInCloud || !*started)
          return;
        *started = false;
        const auto self = weakThis.lock();
        const auto failed = weakBook.lock();
        if (self && failed && self->isQueued(failed->book()->id()))
          self->downloadFinished(failed->book());
      }));
}

bool DownloadsDetailsViewController::isQueued(const std::string& bookId) const
{
  const auto active = activelyDownloadingViewModel();
  return (active && active->book()->id() == bookId) ||
         std::any_of(pendingBookDownloads_.begin(), pendingBookDownloads_.end(),
                     [&](const auto& book) { return book->book()->id() == bookId; });
}

void DownloadsDetailsViewController::removeEntries(const std::string& bookId)
{
  std::erase_if(pendingBookDownloads_, [&](const auto& book) { return book->book()->id() == bookId; });
}

void DownloadsDetailsViewController::startNextDownload()
{
  if (activelyDownloadingViewModel()) {
    currentProgress_ = std::nullopt;
    setWaitingAreaByList();
    return;
  }
  std::erase_if(pendingBookDownloads_, [](const auto& book) {
    const auto& state = book->downloadState().value();
    return state && state->kind == DownloadState::Kind::bookOnDevice;
  });
  if (pendingBookDownloads_.empty()) {
    currentProgress_ = std::nullopt;
    setWaitingArea(closedHeight);
    // The queue is empty also when its last book finished, not only when it was
    // cancelled: the strip hears it and puts its count and popover away.
    if (const auto strip = downloadsViewController.lock())
      strip->updateDownloadCount(0);
    return;
  }
  const auto next = pendingBookDownloads_.front();
  activelyDownloadingViewModel_ = next;
  removeEntries(next->book()->id());
  reloadTable();
  showActiveDownload();
  setWaitingAreaByList();
  if (const auto strip = downloadsViewController.lock())
    strip->updateDownloadCount(static_cast<long>(pendingBookDownloads_.size()) + 1);
}

void DownloadsDetailsViewController::showActiveDownload()
{
  const auto active = activelyDownloadingViewModel();
  if (!active)
    return;
  const std::weak_ptr<BookViewModel> weakBook = active;
  subscriptions_.push_back(active->downloadState().publisher().sink(
      [weakThis = weakSelf(), weakBook](const std::optional<DownloadState>& state) {
        const auto self = weakThis.lock();
        const auto book = weakBook.lock();
        if (self && book)
          self->handleDownloadState(state, book);
      }));

  const std::string title = active->getTitle();
  const auto titleField = titleLabel();
  titleField->setBackgroundColor(NSColor::clear());
  const std::string titleTip = String::format(NSLocalizedString("Book Title: %@"), title);
  titleField->setToolTip(titleTip);
  titleField->setAccessibilityHelp(titleTip);
  const auto titleFont = NSFont::systemFont(16, NSFont::Weight::medium);
  titleField->setFont(titleFont);
  const auto titleText = styled(title, titleFont, paletteBrighterText());
  titleField->setAttributedStringValue(titleText);
  titleLabelHeightConstraint_.get()->setConstant(height(titleText, titleField->frame().width(), 2));

  const std::string author = active->getAuthor();
  const auto authorField = authorLabel();
  const std::string authorTip = String::format(NSLocalizedString("Author: %@"), author);
  authorField->setToolTip(authorTip);
  authorField->setAccessibilityHelp(authorTip);
  const auto authorFont = NSFont::systemFont(15);
  authorField->setFont(authorFont);
  authorField->setTextColor(paletteBrighterText());
  const auto authorText = styled(author, authorFont, paletteBrighterText());
  authorField->setAttributedStringValue(authorText);
  authorLabelHeightConstraint_.get()->setConstant(height(authorText, authorField->frame().width(), 2));

  spawn(
      [](std::shared_ptr<BookViewModel> book, std::weak_ptr<DownloadsDetailsViewController> weakThis) -> Task<> {
        auto loading = book->loadCoverItem();
        const auto item = co_await std::move(loading);
        DispatchQueue::main().async([weakThis, item] {
          if (const auto self = weakThis.lock())
            self->setCover(item ? std::optional(item->pngData) : std::nullopt);
        });
      },
      active, weakSelf());
}

void DownloadsDetailsViewController::setCover(const std::optional<std::vector<std::uint8_t>>& pngData)
{
  const auto image = pngData ? NSImage::initWithData(*pngData) : nullptr;
  coverImageView()->setImage(image ? image : defaultCover_);
}

void DownloadsDetailsViewController::handleDownloadState(const std::optional<DownloadState>& state,
                                                         const std::shared_ptr<BookViewModel>& book)
{
  if (!state)
    return;
  switch (state->kind) {
  case DownloadState::Kind::bookOnDevice:
    downloadFinished(book->book());
    return;
  case DownloadState::Kind::bookInCloud:
    return;
  case DownloadState::Kind::downloading: {
    const double progress = state->progress;
    currentProgress_ = progress;
    progressIndicatorVC()->standardProgressIndicator()->setDoubleValue(progress);
    progressIndicatorVC()->setVisible(true);
    announceProgress(book->getTitle(), progress);
    if (progress >= 1.0)
      downloadFinished(book->book());
    return;
  }
  }
}

void DownloadsDetailsViewController::announceProgress(const std::string& title, double progress)
{
  const int percent = static_cast<int>(progress * 100);
  const double now = MainScheduler::main().now();
  if (percent <= 99 && lastAnnounceTime_ && now - *lastAnnounceTime_ < announceInterval)
    return;
  announce(String::format(NSLocalizedString("Book %@ %d percent downloaded"), title, std::clamp(percent, 0, 100)));
  lastAnnounceTime_ = now;
}

long DownloadsDetailsViewController::dequeueDownload(const std::shared_ptr<Book>& book)
{
  assertMainThread("DownloadsDetailsViewController.removeDownload");
  const std::string bookId = book->id();
  removeEntries(bookId);
  DispatchQueue::main().async([weakThis = weakSelf()] {
    if (const auto self = weakThis.lock())
      self->reloadTable();
  });
  const auto active = activelyDownloadingViewModel();
  if (active && active->book()->id() == bookId) {
    activelyDownloadingViewModel_.reset();
    progressIndicatorVC()->standardProgressIndicator()->setDoubleValue(0);
    progressIndicatorVC()->setVisible(true);
  }
  startNextDownload();
  return downloadCount();
}

long DownloadsDetailsViewController::downloadCount() const
{
  return static_cast<long>(pendingBookDownloads_.size()) + (activelyDownloadingViewModel() ? 1 : 0);
}

void DownloadsDetailsViewController::downloadFinished(const std::shared_ptr<Book>& book) { dequeueDownload(book); }

std::shared_ptr<NSView> DownloadsDetailsViewController::tableView(BasicTableView& tableView, long viewForRow,
                                                                  const std::any&, bool)
{
  if (viewForRow < 0 || viewForRow >= static_cast<long>(pendingBookDownloads_.size()))
    return nullptr;
  const auto& book = pendingBookDownloads_[static_cast<std::size_t>(viewForRow)];
  auto cell = tableView.makeView(DownloadDetailsItem::identifier, shared_from_this());
  if (const auto item = std::dynamic_pointer_cast<DownloadDetailsItem>(cell))
    item->configure(book, libraryCoordinator.lock());
  if (const auto cellView = std::dynamic_pointer_cast<NSTableCellView>(cell))
    if (const auto text = cellView->textField()) {
      const auto metadata = book->book()->metadata();
      const std::string name = metadata ? book->getTitle() : book->bookid();
      text->setStringValue(name);
      text->setToolTip(name);
    }
  return cell;
}
