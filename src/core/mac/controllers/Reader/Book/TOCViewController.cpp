#include "core/mac/controllers/Reader/Book/TOCViewController.h"

#include "core/mac/controllers/Reader/Book/TOCItemCellView.h"
#include "core/mac/coordinators/Reader/TOCMenuCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/buttons/TOCButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSTableRowView.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/Take.h"

#include <limits>

namespace {

constexpr double headerRelayoutDelay = 1.0;
constexpr double coverFocusDelay = 1.0;
constexpr CGFloat coverWidth = 80;
constexpr CGFloat coverHeight = 120;
constexpr CGFloat buttonStripHeight = 37;

using Attributes = NSAttributedString::Attributes;

Attributes textAttributes(const std::shared_ptr<NSFont>& font, const std::shared_ptr<NSColor>& color,
                          const std::shared_ptr<NSMutableParagraphStyle>& paragraph = nullptr)
{
  Attributes attributes{{NSAttributedString::Key::font, font}, {NSAttributedString::Key::foregroundColor, color}};
  if (paragraph)
    attributes[NSAttributedString::Key::paragraphStyle] = std::shared_ptr<NSParagraphStyle>(paragraph);
  return attributes;
}

std::shared_ptr<NSMutableParagraphStyle> paragraphStyle(NSTextAlignment alignment, NSLineBreakMode lineBreak)
{
  auto style = std::make_shared<NSMutableParagraphStyle>();
  style->setAlignment(alignment);
  style->setLineBreakMode(lineBreak);
  return style;
}

// Missing locations are equal to each other.
bool sameLocation(const std::optional<JQBookLocation>& a, const std::optional<JQBookLocation>& b) { return a == b; }

std::optional<JQBookLocation> locationOf(const TOCViewController::Entry& entry)
{
  return entry ? entry->location : std::nullopt;
}

std::shared_ptr<TOCViewController::TOCViewModel> entryOf(const NSOutlineItem& item)
{
  return std::dynamic_pointer_cast<TOCViewController::TOCViewModel>(item);
}

template <class T> std::shared_ptr<T> placed(const std::shared_ptr<NSView>& parent, std::shared_ptr<T> view)
{
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent->addSubview(view);
  return view;
}

// The cover: loaded once, then drawn with round corners; a book without one
// shows the default cover, data that is no picture leaves the cover empty.
Task<> loadCover(std::shared_ptr<BookViewModel> book, std::weak_ptr<TOCViewController> controller)
{
  auto loading = book->loadCoverItem();
  const auto cover = co_await loading;
  DispatchQueue::main().async([controller, cover] {
    auto self = controller.lock();
    if (!self)
      return;
    auto image = cover ? NSImage::initWithData(cover->pngData) : NSImage::imageNamed("default-cover");
    if (image)
      self->bookCover()->setImage(roundedCorners(image, 8));
  });
}

} // namespace

TOCViewController::TOCViewController(const NSCoder& coder)
    : ShowPanelViewController(coder), titleAttributes_(textAttributes(systemFont14(), NSColor::white())),
      titleAttributesBold_(textAttributes(boldSystemFont14(), NSColor::white())),
      pageLabelAttributes_(textAttributes(systemFont12(), NSColor::white())),
      pageLabelAttributesBold_(textAttributes(boldSystemFont12(), NSColor::white())),
      paragraphRightAlignStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

TOCViewController::~TOCViewController() = default;

std::weak_ptr<TOCViewController> TOCViewController::weakSelf()
{
  return std::static_pointer_cast<TOCViewController>(shared_from_this());
}

void TOCViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 342, 700});
  auto header = placed(root, make<BasicView>(NSRect{0, 0, 342, 190}));
  auto cover = placed(header, make<BasicButton>(NSRect{0, 0, coverWidth, coverHeight}));
  auto title = placed(header, BasicTextField::label({0, 0, 180, 40}));
  title->setMaximumNumberOfLines(4);
  title->cell()->setWraps(true);
  title->cell()->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  auto author = placed(header, NSTextField::labelWithString(""));
  auto menuButton = placed(header, make<TintedImageButton>(NSRect{0, 0, 24, 24}));
  auto line = placed(header, make<NSBox>(NSRect{0, 0, 310, 1}));
  line->setBoxType(NSBoxType::separator);
  auto expand = placed(header, make<DimmableButton>(NSRect{0, 0, 70, 25}));
  auto between = placed(header, make<NSBox>(NSRect{0, 0, 1, 17}));
  between->setBoxType(NSBoxType::separator);
  auto collapse = placed(header, make<DimmableButton>(NSRect{0, 0, 70, 25}));
  auto noTOC = placed(root, NSTextField::wrappingLabelWithString(""));
  auto scroll = placed(root, make<NSScrollView>(NSRect{0, 0, 342, 500}));
  auto outline = make<BasicOutlineView>(NSRect{0, 0, 342, 500});
  outline->addTableColumn(std::make_shared<NSTableColumn>("TOC"));
  outline->setIndentationPerLevel(0);
  outline->setUsesAutomaticRowHeights(true);
  outline->register_([] { return TOCItemCellView::makeWithViews(); }, TOCItemCellView::identifier);
  scroll->setDocumentView(outline);
  scroll->setHasVerticalScroller(true);

  auto titleHeight = title->heightAnchor().constraintEqualToConstant(40);
  auto lineTopToCover = line->topAnchor().constraintEqualTo(cover->bottomAnchor(), 24);
  // Both place the line; the one from the top of the header decides when they
  // differ.
  lineTopToCover->setPriority(999);
  auto lineTop = line->topAnchor().constraintEqualTo(header->topAnchor(), 144);
  auto lineBottom = header->bottomAnchor().constraintEqualTo(line->bottomAnchor(), buttonStripHeight);
  NSLayoutConstraint::activate({
      header->topAnchor().constraintEqualTo(root->topAnchor(), 16),
      header->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      header->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      cover->topAnchor().constraintEqualTo(header->topAnchor()),
      cover->leadingAnchor().constraintEqualTo(header->leadingAnchor(), 16),
      cover->widthAnchor().constraintEqualToConstant(coverWidth),
      cover->heightAnchor().constraintEqualToConstant(coverHeight),
      menuButton->topAnchor().constraintEqualTo(header->topAnchor()),
      menuButton->trailingAnchor().constraintEqualTo(header->trailingAnchor(), -8),
      menuButton->widthAnchor().constraintEqualToConstant(24),
      menuButton->heightAnchor().constraintEqualToConstant(24),
      title->topAnchor().constraintEqualTo(header->topAnchor()),
      title->leadingAnchor().constraintEqualTo(cover->trailingAnchor(), 12),
      title->trailingAnchor().constraintEqualTo(menuButton->leadingAnchor(), -4),
      titleHeight,
      author->topAnchor().constraintEqualTo(title->bottomAnchor(), 4),
      author->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
      author->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
      author->heightAnchor().constraintEqualToConstant(20),
      lineTopToCover,
      lineTop,
      line->leadingAnchor().constraintEqualTo(header->leadingAnchor(), 16),
      line->trailingAnchor().constraintEqualTo(header->trailingAnchor(), -16),
      line->heightAnchor().constraintEqualToConstant(1),
      lineBottom,
      expand->topAnchor().constraintEqualTo(line->bottomAnchor(), 6),
      expand->leadingAnchor().constraintEqualTo(header->leadingAnchor(), 16),
      expand->widthAnchor().constraintEqualToConstant(70),
      expand->heightAnchor().constraintEqualToConstant(25),
      between->centerYAnchor().constraintEqualTo(expand->centerYAnchor()),
      between->leadingAnchor().constraintEqualTo(expand->trailingAnchor(), 8),
      between->widthAnchor().constraintEqualToConstant(1),
      between->heightAnchor().constraintEqualToConstant(17),
      collapse->topAnchor().constraintEqualTo(expand->topAnchor()),
      collapse->leadingAnchor().constraintEqualTo(between->trailingAnchor(), 8),
      collapse->widthAnchor().constraintEqualToConstant(70),
      collapse->heightAnchor().constraintEqualToConstant(25),
      noTOC->topAnchor().constraintEqualTo(header->bottomAnchor(), 24),
      noTOC->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 24),
      noTOC->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -24),
      scroll->topAnchor().constraintEqualTo(header->bottomAnchor()),
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scroll->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });

  setView(root);
  theView_ = root;
  headerView_ = header;
  bookCover_ = cover;
  bookTitle_ = title;
  bookTitleHeightConstraint_ = titleHeight;
  bookAuthor_ = author;
  popupMenuButton_ = menuButton;
  lineBelowCover_ = line;
  lineBelowCoverTopToCoverConstraint_ = lineTopToCover;
  lineBelowCoverTopConstraint_ = lineTop;
  lineBelowCoverBottomConstraint_ = lineBottom;
  expandButton_ = expand;
  lineBetweenButtons_ = between;
  collapseButton_ = collapse;
  noTOCLabel_ = noTOC;
  scrollView_ = scroll;
  clipView_ = scroll->contentView();
  outlineView_ = outline;
}

void TOCViewController::viewDidLoad()
{
  ShowPanelViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  outlineView()->setBackgroundColor(paletteTOCBackground());

  titleAttributes_ = textAttributes(systemFont14(), paletteBrightText());
  titleAttributesBold_ = textAttributes(boldSystemFont14(), paletteBrightText());
  pageLabelAttributes_ = textAttributes(systemFont12(), paletteNavbarAndButtonsForeground(), paragraphRightAlignStyle_);
  pageLabelAttributesBold_ =
      textAttributes(boldSystemFont12(), paletteNavbarAndButtonsForeground(), paragraphRightAlignStyle_);

  auto menuButton = popupMenuButton();
  menuButton->setBackgroundColor(paletteClear());
  menuButton->setBaseImage({NSImage::imageNamed("3-dot_menu"), paletteBrightText(), std::nullopt});
  const auto moreOptions = NSLocalizedString("More book options");
  menuButton->setToolTip(moreOptions);
  menuButton->setAccessibilityLabel(moreOptions);
  menuButton->setAccessibilityHelp(std::nullopt);

  const auto unavailable = NSLocalizedString("The Table of Contents is unavailable for this book");
  auto noTOC = noTOCLabel();
  noTOC->setAttributedStringValue(NSAttributedString(
      unavailable, textAttributes(systemFont13(), paletteNormalText(),
                                  paragraphStyle(NSTextAlignment::center, NSLineBreakMode::byWordWrapping))));
  noTOC->setToolTip(unavailable);

  updateExpandCollapseButtons();

  auto outline = outlineView();
  auto self = std::static_pointer_cast<TOCViewController>(shared_from_this());
  outline->setDelegate(self);
  outline->setDataSource(self);
  outline->setAcceptsFirst(false);
  outline->setAccessibilityLabel(NSLocalizedString("toc_title"));

  paragraphRightAlignStyle_->setAlignment(NSTextAlignment::right);
  paragraphRightAlignStyle_->setLineBreakMode(NSLineBreakMode::byWordWrapping);
}

void TOCViewController::viewDidLayout()
{
  ShowPanelViewController::viewDidLayout();
  // The header is laid out again a second after a pass that changed the title
  // or the panel's width; one that changed neither would only schedule the same
  // work again.
  if (headerLaidOutFor_ == std::pair(titleForLayout_, view()->frame().width()))
    return;
  auto strong = std::static_pointer_cast<TOCViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(headerRelayoutDelay, [strong] { strong->layoutHeaderTitle(); });
}

void TOCViewController::populate(const std::shared_ptr<BookViewModel>& bookViewModel,
                                 const std::shared_ptr<TOCCoordinator>& tocCoordinator, GoToPageMethod goToPageMethod)
{
  assertMainThread("TOCViewController.populate");
  disposeBag_ = DisposeBag();
  goToPageMethod_ = std::move(goToPageMethod);
  bookViewModel_ = bookViewModel;

  noTOCLabel()->setHidden(true);
  auto scroll = scrollView();
  scroll->setHidden(true);
  scroll->setHasHorizontalScroller(false);
  scroll->setAutohidesScrollers(false);

  populateHeader(bookViewModel);
  updateExpandCollapseButtons();
  tocMenuCoordinator_ = std::make_shared<TOCMenuCoordinator>(tocCoordinator);
  bindInputs();

  auto strong = std::static_pointer_cast<TOCViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(coverFocusDelay, [strong] {
    if (auto window = strong->view()->window())
      window->makeFirstResponder(strong->bookCover());
    strong->layoutHeaderTitle();
  });
}

void TOCViewController::populateHeader(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  titleForLayout_ = bookViewModel->getTitle();
  layoutHeaderTitle();

  auto title = bookTitle();
  title->setToolTip(titleForLayout_);
  title->setAccessibilityRole(NSAccessibilityButtonRole);
  title->setAccessibilityLabel(titleForLayout_);

  const auto authorText = bookViewModel->getAuthor();
  auto author = bookAuthor();
  author->setAttributedStringValue(NSAttributedString(
      authorText, textAttributes(systemFont14(), paletteBrightText(),
                                 paragraphStyle(NSTextAlignment::natural, NSLineBreakMode::byTruncatingTail))));
  author->setToolTip(authorText);

  auto cover = bookCover();
  cover->setAccessibilityLabel(String::format("Book cover for %@", titleForLayout_));
  cover->setImage(nullptr);

  bindBook(bookViewModel);
}

bool TOCViewController::titleExceedsFourLines(const std::string& title, CGFloat width)
{
  const auto font = systemFont18();
  const CGFloat used = height(NSAttributedString(title, {{NSAttributedString::Key::font, font}}), width, 0);
  return used > 4 * font->boundingRectForFont().height();
}

void TOCViewController::layoutHeaderTitle()
{
  auto title = bookTitle();
  if (!title)
    return;
  const CGFloat width = title->frame().width();
  headerLaidOutFor_ = std::pair(titleForLayout_, view()->frame().width());
  auto font = titleExceedsFourLines(titleForLayout_, width) ? systemFont15() : systemFont18();
  NSAttributedString text(titleForLayout_, textAttributes(font, paletteBrightText()));
  const CGFloat titleHeight = height(text, width, 4);
  title->setAttributedStringValue(std::move(text));
  bookTitleHeightConstraint()->setConstant(titleHeight);
  if (titleHeight < 95) {
    lineBelowCoverTopToCoverConstraint()->setConstant(24);
    lineBelowCoverTopConstraint()->setConstant(144);
  } else {
    lineBelowCoverTopConstraint()->setConstant(titleHeight + 50);
    lineBelowCoverTopToCoverConstraint()->setConstant(lineBelowCoverTopConstraint()->constant() - 120);
  }
}

void TOCViewController::bindBook(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  disposeBag_ = DisposeBag();
  spawn(loadCover, bookViewModel, weakSelf());
  disposeBag_.insert(
      bookViewModel->tableOfContentsViewModel()
          ->rootItem()
          .filter([](const std::shared_ptr<TableOfContentsItemViewModel>& root) { return root != nullptr; })
          .take(1)
          .subscribe(weakSelf(),
                     [](TOCViewController& self, const std::shared_ptr<TableOfContentsItemViewModel>& root) {
                       self.tocItemViewModel_ = root;
                       self.buildTOC(*root);
                       self.markCurrentPage(true);
                     }));
}

TOCViewController::ExpandCollapseState TOCViewController::expandCollapseState() const
{
  ExpandCollapseState state;
  auto outline = outlineView();
  for (long row = 0; row < outline->numberOfRows(); ++row) {
    auto item = outline->item(row);
    if (!outline->isExpandable(item))
      continue;
    state.hasExpandable = true;
    if (outline->isItemExpanded(item))
      state.canCollapse = true;
    else
      state.canExpand = true;
    if (state.canCollapse && state.canExpand)
      break;
  }
  return state;
}

void TOCViewController::updateExpandCollapseButtons()
{
  const auto state = expandCollapseState();
  auto expand = expandButton();
  auto collapse = collapseButton();
  auto between = lineBetweenButtons();
  if (!state.hasExpandable) {
    expand->setHidden(true);
    collapse->setHidden(true);
    between->setHidden(true);
    lineBelowCoverBottomConstraint()->setConstant(0);
    return;
  }
  expand->setHidden(false);
  collapse->setHidden(false);
  between->setHidden(false);
  lineBelowCoverBottomConstraint()->setConstant(buttonStripHeight);
  expand->setup(NSLocalizedString("Expand"), state.canExpand ? paletteThemeColor5A() : paletteNormalText(),
                systemFont13(), paletteBrightText());
  expand->setEnabled(state.canExpand);
  collapse->setup(NSLocalizedString("Collapse"), state.canCollapse ? paletteLinkText() : paletteNormalText(),
                  systemFont13(), paletteBrightText());
  collapse->setEnabled(state.canCollapse);
}

void TOCViewController::bindInputs()
{
  subscriptions_.clear();
  auto self = weakSelf();
  auto goToTitle = [](TOCViewController& controller) {
    if (controller.titleLocation_ && controller.goToPageMethod_)
      controller.goToPageMethod_(*controller.titleLocation_);
  };
  subscriptions_.push_back(bookCover()->pressed().sink(self, goToTitle));
  subscriptions_.push_back(bookTitle()->pressed().sink(self, goToTitle));
  // Expand-all and collapse-all rebuild the rows: the pressed button takes the
  // focus back once they are in place.
  auto refocus = [](const std::shared_ptr<DimmableButton>& button) {
    DispatchQueue::main().async([button] {
      if (auto window = button->window()) {
        window->makeKeyWindow();
        window->makeFirstResponder(button);
      }
    });
  };
  subscriptions_.push_back(expandButton()->pressed().sink(self, [refocus](TOCViewController& controller) {
    controller.outlineView()->expandAll();
    controller.markCurrentPage(true);
    refocus(controller.expandButton());
  }));
  subscriptions_.push_back(collapseButton()->pressed().sink(self, [refocus](TOCViewController& controller) {
    controller.outlineView()->collapseAll();
    controller.markCurrentPage(false);
    refocus(controller.collapseButton());
  }));
  subscriptions_.push_back(popupMenuButton()->pressed().sink(self, [](TOCViewController& controller) {
    if (controller.tocMenuCoordinator_)
      controller.tocMenuCoordinator_->showMenu(*controller.popupMenuButton());
  }));
}

void TOCViewController::panelShown(bool visible)
{
  auto outline = outlineView();
  headerView()->setHidden(!visible);
  scrollView()->setHidden(!visible);
  outline->setHidden(!visible || !noTOCLabel()->isHidden());
  if (auto window = view()->window())
    window->recalculateKeyViewLoop();
}

void TOCViewController::sync(const std::optional<JQBookLocation>& location, bool expand)
{
  maybeLocation_ = location;
  if (!topTOCData_.empty())
    markCurrentPage(expand);
}

TOCViewController::Entry TOCViewController::makeEntry(TableOfContentsItemViewModel& item, int level)
{
  std::vector<Entry> children;
  if (level < 4) {
    for (const auto& child : item.children())
      children.push_back(makeEntry(*child, level + 1));
  } else {
    appendDescendants(item, children, 5);
  }
  return std::make_shared<TOCViewModel>(item.title(), item.location(), std::move(children), item.pageLabel(), level);
}

void TOCViewController::appendDescendants(TableOfContentsItemViewModel& item, std::vector<Entry>& to, int level)
{
  for (const auto& child : item.children()) {
    to.push_back(std::make_shared<TOCViewModel>(child->title(), child->location(), std::vector<Entry>{},
                                                child->pageLabel(), level));
    if (child->hasChildren())
      appendDescendants(*child, to, level);
  }
}

void TOCViewController::buildTOC(TableOfContentsItemViewModel& root)
{
  const auto& children = root.children();
  auto scroll = scrollView();
  auto outline = outlineView();
  if (children.empty()) {
    noTOCLabel()->setHidden(false);
    scroll->setHidden(true);
    outline->setHidden(true);
    return;
  }
  noTOCLabel()->setHidden(true);
  scroll->setHidden(false);
  topTOCData_.clear();
  titleLocation_.reset();
  for (const auto& child : children) {
    const auto kind = child->kind();
    if (topTOCData_.empty() && !titleLocation_ && kind != 3 && kind != 4 && !child->hasChildren()) {
      titleLocation_ = child->location();
      // An entry without a location cannot be the title's target.
      if (titleLocation_)
        continue;
    }
    topTOCData_.push_back(makeEntry(*child, 1));
  }
  if (topTOCData_.empty()) {
    noTOCLabel()->setHidden(false);
    scroll->setHidden(true);
    return;
  }
  outline->setHidden(false);
  outline->reloadData();
  outline->deselectAll(shared_from_this());
  updateExpandCollapseButtons();
}

TOCViewController::Entry TOCViewController::findEntry(const JQBookLocation& location, const std::vector<Entry>& entries,
                                                      bool expand)
{
  Entry candidate;
  for (const auto& entry : entries) {
    if (!entry->location)
      continue;
    const auto order = entry->location->compare(location);
    if (order == 0)
      candidate = entry;
    else if (order == 1)
      return entry;
    else if (order == 2)
      break;
  }
  if (!candidate)
    return nullptr;
  auto outline = outlineView();
  if (expand && !outline->isItemExpanded(candidate))
    outline->expandItem(candidate);
  if (!outline->isItemExpanded(candidate))
    return candidate;
  auto deeper = findEntry(location, candidate->children, expand);
  return deeper ? deeper : candidate;
}

void TOCViewController::markCurrentPage(bool expand)
{
  // The rows of the old and the new mark are configured again in place: a full reload
  // of a row would remake its view and its constraints on every scroll of the reader.
  if (!maybeLocation_) {
    if (markedCurrentPage_)
      refreshRow(std::exchange(markedCurrentPage_, nullptr));
    return;
  }
  auto found = findEntry(*maybeLocation_, topTOCData_, expand);
  if (sameLocation(locationOf(markedCurrentPage_), locationOf(found))) {
    refreshRow(found);
    return;
  }
  if (markedCurrentPage_)
    refreshRow(std::exchange(markedCurrentPage_, nullptr));
  markedCurrentPage_ = found;
  refreshRow(found);
  if (found)
    scrollEntryVisible(found, *outlineView());
}

void TOCViewController::scrollEntryVisible(const Entry& entry, NSOutlineView& outlineView)
{
  const long row = outlineView.row(entry);
  if (row >= 0 && row < outlineView.numberOfRows())
    outlineView.scrollRowToVisible(row);
}

void TOCViewController::leaveListForward()
{
  auto scroll = scrollView();
  auto scroller = scroll->verticalScroller();
  auto window = scroll->window();
  if (!scroller || !window)
    return;
  // A scroller that can scroll takes the keyboard next; otherwise the view after the
  // list does, which follows the list's last view in the loop.
  if (scroller->isEnabled() && window->makeFirstResponder(scroller))
    return;
  window->recalculateKeyViewLoop();
  std::shared_ptr<NSView> last;
  for (const auto& view : window->keyViewLoop())
    for (auto up = view; up; up = up->superview())
      if (up == scroll) {
        last = view;
        break;
      }
  if (last)
    window->selectKeyViewFollowingView(last);
}

long TOCViewController::outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item)
{
  auto entry = entryOf(item);
  return long(entry ? entry->children.size() : topTOCData_.size());
}

NSOutlineItem TOCViewController::outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& ofItem)
{
  auto entry = entryOf(ofItem);
  return entry ? entry->children[std::size_t(index)] : topTOCData_[std::size_t(index)];
}

bool TOCViewController::outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item)
{
  auto entry = entryOf(item);
  return entry ? !entry->children.empty() : true;
}

CGFloat TOCViewController::indentation(int level)
{
  switch (level) {
  case 1:
    return 0;
  case 2:
    return 16;
  case 3:
    return 32;
  case 4:
    return 46;
  default:
    return 64;
  }
}

bool TOCViewController::isDrawnAsCurrent(const Entry& entry) const
{
  // Entries without a location are never current merely because nothing is
  // marked.
  if (!markedCurrentPage_)
    return false;
  if (markedCurrentPage_ == entry)
    return true;
  return markedCurrentPage_->location && entry->location && *markedCurrentPage_->location == *entry->location;
}

std::shared_ptr<NSView> TOCViewController::outlineView(NSOutlineView& outlineView, NSTableColumn*,
                                                       const NSOutlineItem& item)
{
  auto entry = entryOf(item);
  if (!entry)
    return nullptr;
  auto cell = std::dynamic_pointer_cast<TOCItemCellView>(
      outlineView.makeView(TOCItemCellView::identifier, std::any(shared_from_this())));
  if (!cell)
    return nullptr;
  cell->setFrameSize({outlineView.frame().width(), cell->frame().height()});
  configureCell(*cell, entry, outlineView);
  return cell;
}

std::shared_ptr<NSTableRowView> TOCViewController::outlineViewRowViewForItem(NSOutlineView&, const NSOutlineItem& item)
{
  auto entry = entryOf(item);
  if (!entry)
    return nullptr;
  auto row = make<NSTableRowView>();
  row->setAccessibilityLabel(entry->title);
  return row;
}

void TOCViewController::refreshRow(const Entry& entry)
{
  auto outline = outlineView();
  const long row = entry ? outline->row(entry) : -1;
  if (row < 0)
    return;
  if (auto cell = std::dynamic_pointer_cast<TOCItemCellView>(outline->view(0, row, false)))
    configureCell(*cell, entry, *outline);
}

void TOCViewController::configureCell(TOCItemCellView& cell, const Entry& entry, NSOutlineView& outlineView)
{
  const NSOutlineItem item = entry;
  const CGFloat indent = indentation(entry->level);
  const CGFloat rowHeight = cellHeight(outlineView, item, indent);
  const bool current = isDrawnAsCurrent(entry);
  std::optional<bool> disclosure;
  if (!entry->children.empty())
    disclosure = outlineView.isItemExpanded(item);

  auto self = weakSelf();
  std::weak_ptr<TOCViewModel> weakEntry = entry;
  TOCItemCellView::Callbacks callbacks;
  callbacks.actionMethod = [self, weakEntry] {
    auto controller = self.lock();
    auto shown = weakEntry.lock();
    if (controller && shown && shown->location && controller->goToPageMethod_)
      controller->goToPageMethod_(*shown->location);
  };
  callbacks.toggleExpandedMethod = [self, weakEntry](const std::shared_ptr<DisclosureButton>& button) {
    auto controller = self.lock();
    auto shown = weakEntry.lock();
    if (!controller || !shown || !button)
      return;
    auto outline = controller->outlineView();
    std::string zpid = "nil";
    if (auto book = controller->bookViewModel(); book && book->book() && !book->book()->id().empty())
      zpid = book->book()->id();
    controller->logEvent(outline->isItemExpanded(shown) ? AnalyticsEvent::toc_collapse : AnalyticsEvent::toc_expand,
                         {{"zpid", zpid}});
    outline->performAfterMainQueue(shown, button, [self] {
      if (auto again = self.lock())
        again->markCurrentPage(false);
    });
  };
  callbacks.tabMethod = [self] {
    auto controller = self.lock();
    if (!controller || controller->outlineView()->focusNextItem())
      return;
    controller->leaveListForward();
  };
  callbacks.backtabMethod = [self] {
    auto controller = self.lock();
    if (!controller || controller->outlineView()->focusPreviousItem())
      return;
    std::shared_ptr<NSView> target = controller->noTOCLabel();
    if (target->isHidden())
      target = controller->scrollView();
    if (auto window = target->window())
      window->selectKeyViewPrecedingView(target);
  };
  callbacks.downArrowMethod = [self] {
    if (auto controller = self.lock())
      controller->outlineView()->selectNextRow();
  };
  callbacks.upArrowMethod = [self] {
    if (auto controller = self.lock())
      controller->outlineView()->selectPreviousRow();
  };
  cell.configure(entry->title, current ? titleAttributesBold_ : titleAttributes_,
                 current ? boldSystemFont14() : systemFont14(), entry->pageLabel,
                 current ? pageLabelAttributesBold_ : pageLabelAttributes_, indent, rowHeight, current, disclosure,
                 std::move(callbacks));
}

CGFloat TOCViewController::cellHeight(NSOutlineView& outlineView, const NSOutlineItem& item, CGFloat indent) const
{
  auto entry = entryOf(item);
  if (!entry)
    return 40;
  const CGFloat width = (outlineView.frame().width() - 53) - (TOCButton::pageLabelWidth + 5 + indent);
  return tocRowHeight(entry->title, titleAttributes_, entry->pageLabel, pageLabelAttributes_, width);
}

std::optional<CGFloat> TOCViewController::outlineViewHeightOfRowByItem(NSOutlineView&, const NSOutlineItem&)
{
  return 40;
}

void TOCViewController::outlineViewItemDidExpand(const Notification&) { updateExpandCollapseButtons(); }

void TOCViewController::outlineViewItemDidCollapse(const Notification&) { updateExpandCollapseButtons(); }
