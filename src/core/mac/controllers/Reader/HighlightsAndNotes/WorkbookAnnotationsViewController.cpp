#include "core/mac/controllers/Reader/HighlightsAndNotes/WorkbookAnnotationsViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationChapterCellView.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationItemCellView.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsHighlightFilterNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsNoteFilterNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/FiltersViewController.h"
#include "core/mac/controllers/Reader/Search/ResultListParts.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/coordinators/Reader/WorkbookCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/controllers/SingleStringViewController.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/scroll/BasicScroller.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/ui/views/Placed.h"
#include "core/shared/viewmodels/AnnotationRowType.h"
#include "core/shared/viewmodels/AnnotationsFilterViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlightEventsObserver.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/HighlightListSection.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/logging/LogDebug.h"

#include <algorithm>

namespace {

constexpr CGFloat rowInset = 32;

} // namespace

WorkbookAnnotationsViewController::WorkbookAnnotationsViewController(const NSCoder& coder) : NSViewController(coder) {}

WorkbookAnnotationsViewController::~WorkbookAnnotationsViewController() = default;

std::weak_ptr<WorkbookAnnotationsViewController> WorkbookAnnotationsViewController::weakSelf()
{
  return std::static_pointer_cast<WorkbookAnnotationsViewController>(shared_from_this());
}

void WorkbookAnnotationsViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 340, 600});
  auto header = placed(root, make<BasicView>(NSRect{0, 0, 340, 48}));
  auto title = placed(header, NSTextField::labelWithString(""));
  auto filters = placed(root, make<BasicView>(NSRect{0, 0, 340, 72}));
  auto buttons = placed(root, make<BasicView>(NSRect{0, 0, 340, 33}));
  auto expand = placed(buttons, make<DimmableButton>(NSRect{0, 0, 70, 25}));
  auto between = placed(buttons, make<BasicBox>(NSRect{0, 0, 1, 17}));
  between->setBoxType(NSBoxType::separator);
  between->setAcceptsFirst(false);
  auto collapse = placed(buttons, make<DimmableButton>(NSRect{0, 0, 70, 25}));
  auto below = placed(buttons, make<BasicBox>(NSRect{0, 0, 340, 1}));
  below->setBoxType(NSBoxType::separator);
  below->setAcceptsFirst(false);
  auto scroll = placed(root, make<NSScrollView>(NSRect{0, 0, 340, 475}));
  auto scroller = make<BasicScroller>(NSRect{0, 0, 15, 475});
  scroll->setVerticalScroller(scroller);
  scroll->setHasVerticalScroller(true);
  auto outline = make<BasicOutlineView>(NSRect{0, 0, 340, 475});
  outline->addTableColumn(std::make_shared<NSTableColumn>("Annotations"));
  outline->register_([] { return AnnotationChapterCellView::makeWithViews(); }, AnnotationChapterCellView::identifier);
  outline->register_([] { return AnnotationItemCellView::makeWithViews(); }, AnnotationItemCellView::identifier);
  outline->setUsesAutomaticRowHeights(true);
  scroll->setDocumentView(outline);
  auto after = placed(root, NSTextField::labelWithString(""));
  // Out of the list through its scroller, then on to what follows the list.
  scroller->setNextKeyView(after);
  // Going into the list the loop passes from just before the scroller's place to just
  // after it, so that the keyboard reaches the scroller only on its way out.
  auto beforeScroller = placed(root, make<NSView>(NSRect{0, 0, 1, 1}));
  auto afterScroller = placed(root, make<NSView>(NSRect{0, 0, 1, 1}));
  for (const auto& anchor : {beforeScroller, afterScroller})
    anchor->setHidden(true);
  beforeScroller->setNextKeyView(afterScroller);
  auto nullContainer = placed(root, make<BasicView>(NSRect{0, 0, 340, 552}));
  auto filteredNull = placed(root, make<BasicView>(NSRect{0, 0, 340, 508}));
  auto progress = placed(root, make<BasicView>(NSRect{0, 0, 60, 20}));
  auto progressWidth = progress->widthAnchor().constraintEqualToConstant(60);
  auto progressHeight = progress->heightAnchor().constraintEqualToConstant(20);

  NSLayoutConstraint::activate({
      header->topAnchor().constraintEqualTo(root->topAnchor()),
      header->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      header->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      header->heightAnchor().constraintEqualToConstant(48),
      title->leadingAnchor().constraintEqualTo(header->leadingAnchor(), 16),
      title->centerYAnchor().constraintEqualTo(header->centerYAnchor()),
      filters->topAnchor().constraintEqualTo(header->bottomAnchor()),
      filters->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      filters->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      filters->heightAnchor().constraintEqualToConstant(72),
      buttons->topAnchor().constraintEqualTo(filters->bottomAnchor()),
      buttons->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      buttons->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      buttons->heightAnchor().constraintEqualToConstant(33),
      expand->leadingAnchor().constraintEqualTo(buttons->leadingAnchor(), 8),
      expand->centerYAnchor().constraintEqualTo(buttons->centerYAnchor()),
      expand->widthAnchor().constraintEqualToConstant(70),
      expand->heightAnchor().constraintEqualToConstant(25),
      between->leadingAnchor().constraintEqualTo(expand->trailingAnchor(), 4),
      between->centerYAnchor().constraintEqualTo(buttons->centerYAnchor()),
      between->widthAnchor().constraintEqualToConstant(1),
      between->heightAnchor().constraintEqualToConstant(17),
      collapse->leadingAnchor().constraintEqualTo(between->trailingAnchor(), 4),
      collapse->centerYAnchor().constraintEqualTo(buttons->centerYAnchor()),
      collapse->widthAnchor().constraintEqualToConstant(70),
      collapse->heightAnchor().constraintEqualToConstant(25),
      below->leadingAnchor().constraintEqualTo(buttons->leadingAnchor()),
      below->trailingAnchor().constraintEqualTo(buttons->trailingAnchor()),
      below->bottomAnchor().constraintEqualTo(buttons->bottomAnchor()),
      below->heightAnchor().constraintEqualToConstant(1),
      scroll->topAnchor().constraintEqualTo(buttons->bottomAnchor()),
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scroll->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      after->topAnchor().constraintEqualTo(scroll->bottomAnchor()),
      after->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      // Both level with the list's top: one at its leading edge (after the rows' views
      // there, being later in the tree), one at its trailing edge, past the scroller.
      beforeScroller->topAnchor().constraintEqualTo(scroll->topAnchor()),
      beforeScroller->leadingAnchor().constraintEqualTo(scroll->leadingAnchor()),
      beforeScroller->widthAnchor().constraintEqualToConstant(1),
      beforeScroller->heightAnchor().constraintEqualToConstant(1),
      afterScroller->topAnchor().constraintEqualTo(scroll->topAnchor()),
      afterScroller->trailingAnchor().constraintEqualTo(scroll->trailingAnchor()),
      afterScroller->widthAnchor().constraintEqualToConstant(1),
      afterScroller->heightAnchor().constraintEqualToConstant(1),
      nullContainer->topAnchor().constraintEqualTo(header->bottomAnchor()),
      nullContainer->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      nullContainer->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      nullContainer->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      filteredNull->topAnchor().constraintEqualTo(filters->bottomAnchor()),
      filteredNull->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      filteredNull->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      filteredNull->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      progress->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      progress->topAnchor().constraintEqualTo(header->bottomAnchor(), 120),
      progressWidth,
      progressHeight,
  });

  theView_ = root;
  headerView_ = header;
  headerLabel_ = title;
  nullView_ = nullContainer;
  filteredNullView_ = filteredNull;
  filtersView_ = filters;
  expandCollapseView_ = buttons;
  expandButton_ = expand;
  lineBetweenButtons_ = between;
  collapseButton_ = collapse;
  lineBelowButtons_ = below;
  scrollView_ = scroll;
  verticalScroller_ = scroller;
  outlineView_ = outline;
  labelAfterScrollview_ = after;
  progressView_ = progress;
  progressViewWidthConstraint_ = progressWidth;
  progressViewHeightConstraint_ = progressHeight;
  // Until the first state, only the header and the progress indicator show, on the
  // tab's own ground.
  for (const std::shared_ptr<NSView>& container :
       std::vector<std::shared_ptr<NSView>>{filters, buttons, scroll, nullContainer, filteredNull})
    container->setHidden(true);
  setView(root);
}

NSStoryboard& WorkbookAnnotationsViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

NSStoryboard& WorkbookAnnotationsViewController::workbookStoryboard()
{
  if (!workbookStoryboard_)
    workbookStoryboard_ = make<NSStoryboard>("Workbook");
  return *workbookStoryboard_;
}

namespace {
template <class Controller>
const std::shared_ptr<Controller>& makeOnce(std::shared_ptr<Controller>& field, NSStoryboard& storyboard)
{
  if (!field) {
    field = instantiateControllerOrFail<Controller>(storyboard);
    field->loadViewIfNeeded();
  }
  return field;
}
} // namespace

const std::shared_ptr<ProgressIndicatorViewController>& WorkbookAnnotationsViewController::progressIndicatorVC()
{
  return makeOnce(progressIndicatorVC_, commonStoryboard());
}

const std::shared_ptr<SingleStringViewController>& WorkbookAnnotationsViewController::singleStringVC()
{
  return makeOnce(singleStringVC_, commonStoryboard());
}

const std::shared_ptr<AnnotationsNullViewController>& WorkbookAnnotationsViewController::annotationsNullVC()
{
  return makeOnce(annotationsNullVC_, workbookStoryboard());
}

const std::shared_ptr<AnnotationsNoteFilterNullViewController>& WorkbookAnnotationsViewController::annotationsNoteNullVC()
{
  return makeOnce(annotationsNoteNullVC_, workbookStoryboard());
}

const std::shared_ptr<AnnotationsHighlightFilterNullViewController>&
WorkbookAnnotationsViewController::annotationsHighlightNullVC()
{
  return makeOnce(annotationsHighlightNullVC_, workbookStoryboard());
}

const std::shared_ptr<FiltersViewController>& WorkbookAnnotationsViewController::filtersVC()
{
  return makeOnce(filtersVC_, workbookStoryboard());
}

void WorkbookAnnotationsViewController::embedFiltersView()
{
  const auto& bar = filtersVC();
  const auto& children = childViewControllers();
  if (std::find(children.begin(), children.end(), bar) == children.end())
    addChild(bar);
  auto container = filtersView();
  for (const auto& subview : container->subviews())
    subview->removeFromSuperview();
  auto barView = bar->view();
  container->addSubview(barView);
  addFullViewConstraints(barView, container);
  barView->setFrame({{0, 0}, container->frame().size});
}

void WorkbookAnnotationsViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView()->setBackgroundColor(paletteTOCBackground());
  headerView()->setBackgroundColor(paletteDefaultBackground());
  auto outline = outlineView();
  outline->setBackgroundColor(paletteAllOnes());
  outline->setDelegate(std::dynamic_pointer_cast<NSOutlineViewDelegate>(shared_from_this()));
  outline->setAccessibilityLabel(NSLocalizedString("Highlights & Notes"));
  outline->setIndentationPerLevel(0);
  outline->setDataSource(std::dynamic_pointer_cast<NSOutlineViewDataSource>(shared_from_this()));
  outline->setAcceptsFirst(false);
  contentData_.clear();
  expandCollapseView()->setBackgroundColor(paletteAllOnes());
  nullView()->setBackgroundColor(paletteAllOnes());
  filteredNullView()->setBackgroundColor(paletteAllOnes());
  auto title = headerLabel();
  title->setAttributedStringValue(
      styled(NSLocalizedString("Highlights & Notes"), NSFont::boldSystemFont(17), paletteBrightText()));
  title->setAccessibilityRole(NSLocalizedString("heading level 2"));
  title->setAccessibilityLabel(NSLocalizedString("Highlights & Notes"));
  labelAfterScrollview()->setHidden(true);
  labelAfterScrollview()->setAccessibilityRole("");
  updateExpandCollapseButtons();
  embedFiltersView();
  progressIndicatorVC()->install(progressView(), ProgressType::FiveDots, progressViewWidthConstraint_.get(),
                                 progressViewHeightConstraint_.get(), 1.0);
  progressIndicatorVC()->showProgress(true);
}

// States

void WorkbookAnnotationsViewController::hideProgress()
{
  if (progressIndicatorVC_ && progressIndicatorVC_->parentView())
    progressIndicatorVC_->showProgress(false);
}

void WorkbookAnnotationsViewController::embed(const std::shared_ptr<NSView>& screen,
                                              const std::shared_ptr<BasicView>& container)
{
  for (const auto& subview : std::vector<std::shared_ptr<NSView>>(container->subviews()))
    subview->removeFromSuperview();
  screen->setFrame(container->frame());
  screen->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(screen);
  addFullViewConstraints(screen, container);
}

void WorkbookAnnotationsViewController::showNullView()
{
  hideProgress();
  if (isFilteredByNotes_) {
    showNoteFilterNullView();
    return;
  }
  if (filteredByHighlight_) {
    showHighlightFilterNullView();
    return;
  }
  auto screen = annotationsNullVC();
  std::weak_ptr<WorkbookAnnotationsViewController> weak = weakSelf();
  screen->showDisplayPreferencesMethod = [weak] {
    if (auto self = weak.lock())
      if (auto coordinator = self->workbookCoordinator())
        coordinator->showReaderPreferences();
  };
  embed(screen->view(), nullView());
  nullView()->setHidden(false);
  filteredNullView()->setHidden(true);
  scrollView()->setHidden(true);
  filtersView()->setHidden(true);
  expandCollapseView()->setHidden(true);
}

void WorkbookAnnotationsViewController::showNoteFilterNullView()
{
  hideProgress();
  auto screen = annotationsNoteNullVC();
  std::weak_ptr<WorkbookAnnotationsViewController> weak = weakSelf();
  screen->clearFiltersMethod = [weak] {
    if (auto self = weak.lock())
      self->filtersVC()->clearAllFilters();
  };
  embed(screen->view(), filteredNullView());
  filteredNullView()->setHidden(false);
  filtersView()->setHidden(false);
  nullView()->setHidden(true);
  scrollView()->setHidden(true);
  expandCollapseView()->setHidden(true);
}

void WorkbookAnnotationsViewController::showHighlightFilterNullView()
{
  hideProgress();
  auto screen = annotationsHighlightNullVC();
  std::weak_ptr<WorkbookAnnotationsViewController> weak = weakSelf();
  screen->configure(
      [weak] {
        if (auto self = weak.lock())
          self->filtersVC()->clearAllFilters();
      },
      [weak] {
        if (auto self = weak.lock())
          if (auto coordinator = self->workbookCoordinator())
            coordinator->showReaderPreferences();
      });
  embed(screen->view(), filteredNullView());
  filteredNullView()->setHidden(false);
  filtersView()->setHidden(false);
  nullView()->setHidden(true);
  scrollView()->setHidden(true);
  expandCollapseView()->setHidden(true);
}

void WorkbookAnnotationsViewController::showUnavailableView()
{
  hideProgress();
  auto paragraph = std::make_shared<NSMutableParagraphStyle>();
  paragraph->setAlignment(NSTextAlignment::center);
  auto screen = singleStringVC();
  screen->theStringTextField()->setAttributedStringValue(
      NSAttributedString(NSLocalizedString("Highlights and notes are unavailable for this book."),
                         {{NSAttributedString::Key::paragraphStyle, paragraph},
                          {NSAttributedString::Key::foregroundColor, paletteLightText()},
                          {NSAttributedString::Key::font, systemFont16()}}));
  embed(screen->view(), nullView());
  nullView()->setHidden(false);
  filteredNullView()->setHidden(true);
  scrollView()->setHidden(true);
  filtersView()->setHidden(true);
  expandCollapseView()->setHidden(true);
}

// Expand and Collapse

void WorkbookAnnotationsViewController::styleButtons(bool canExpand, bool canCollapse)
{
  for (const auto& [button, enabled, title] :
       {std::tuple{expandButton(), canExpand, "Expand"}, std::tuple{collapseButton(), canCollapse, "Collapse"}}) {
    button->setup(NSLocalizedString(title), enabled ? paletteLinkText() : paletteNormalText(), systemFont13(),
                  paletteBrightText());
    button->setEnabled(enabled);
    button->setHidden(false);
  }
  lineBetweenButtons()->setHidden(false);
}

void WorkbookAnnotationsViewController::expandAll(const std::optional<ExpandedStates>& restoring, bool focus)
{
  expandingOrCollapsing_ = true;
  itemsExpandedState_.clear();
  auto outline = outlineView();
  // Every chapter opens in one pass over the rows; those the user had closed close again.
  outline->NSOutlineView::expandItem(nullptr, true);
  for (const auto& section : contentData_) {
    if (restoring && !restoring->empty()) {
      const auto saved = restoring->find(section->id);
      if (saved != restoring->end() && !saved->second) {
        itemsExpandedState_[section->id] = false;
        outline->collapseItem(section);
        continue;
      }
    }
    itemsExpandedState_[section->id] = true;
  }
  expandingOrCollapsing_ = false;
  for (const auto& button : {expandButton(), collapseButton()}) {
    button->setup(NSLocalizedString(button == expandButton() ? "Expand" : "Collapse"), paletteLinkText(),
                  systemFont13(), paletteBrightText());
    button->setHidden(false);
  }
  lineBetweenButtons()->setHidden(false);
  expandButton()->setEnabled(false);
  collapseButton()->setEnabled(true);
  if (focus) {
    std::weak_ptr<DimmableButton> button = expandButton();
    DispatchQueue::main().async([button] {
      auto shown = button.lock();
      if (auto window = shown ? shown->window() : nullptr) {
        window->makeKeyWindow();
        window->makeFirstResponder(shown);
      }
    });
  }
}

void WorkbookAnnotationsViewController::collapseAll()
{
  expandingOrCollapsing_ = true;
  outlineView()->collapseAll();
  itemsExpandedState_.clear();
  for (const auto& section : contentData_)
    itemsExpandedState_[section->id] = false;
  expandingOrCollapsing_ = false;
  for (const auto& button : {expandButton(), collapseButton()}) {
    button->setup(NSLocalizedString(button == expandButton() ? "Expand" : "Collapse"), paletteLinkText(),
                  systemFont13(), paletteBrightText());
    button->setHidden(false);
  }
  lineBetweenButtons()->setHidden(false);
  expandButton()->setEnabled(true);
  collapseButton()->setEnabled(false);
  std::weak_ptr<DimmableButton> button = collapseButton();
  DispatchQueue::main().async([button] {
    auto shown = button.lock();
    if (auto window = shown ? shown->window() : nullptr) {
      window->makeKeyWindow();
      window->makeFirstResponder(shown);
    }
  });
}

std::optional<std::pair<bool, bool>> WorkbookAnnotationsViewController::expandCollapseState() const
{
  if (itemsExpandedState_.empty())
    return std::nullopt;
  std::size_t expanded = 0;
  for (const auto& [id, isExpanded] : itemsExpandedState_)
    expanded += isExpanded ? 1 : 0;
  return std::pair{expanded < itemsExpandedState_.size(), expanded > 0};
}

void WorkbookAnnotationsViewController::updateExpandCollapseButtons()
{
  const auto state = expandCollapseState();
  if (!state) {
    expandButton()->setHidden(true);
    collapseButton()->setHidden(true);
    lineBetweenButtons()->setHidden(true);
    return;
  }
  styleButtons(state->first, state->second);
}

// Lists

void WorkbookAnnotationsViewController::setData(const Sections& sections)
{
  assertMainThread("WorkbookAnnotationsViewController.setData");
  auto outline = outlineView();
  if (sections.empty()) {
    rowToSelect_.reset();
    showNullView();
    contentData_.clear();
    outline->reloadData();
    outline->deselectAll({});
    logDebugAt("setData - no items", __FILE__, "setData", __LINE__);
    return;
  }
  nullView()->setHidden(true);
  filteredNullView()->setHidden(true);
  scrollView()->setHidden(false);
  filtersView()->setHidden(false);
  expandCollapseView()->setHidden(false);
  if (initialLoad_) {
    initialLoad_ = false;
    contentData_ = sections;
    // Rows are placed once, after every chapter is open.
    outline->beginUpdates();
    outline->reloadData();
    expandAll(std::nullopt, false);
    outline->endUpdates();
    rowToSelect_.reset();
    updateExpandCollapseButtons();
    return;
  }
  const auto [items, origin] = visibleItemsAndOrigin();
  contentData_ = sections;
  outline->beginUpdates();
  outline->reloadData();
  expandAll(itemsExpandedState_, false);
  outline->endUpdates();
  if (rowToSelect_)
    outline->selectRowClamped(*rowToSelect_);
  rowToSelect_.reset();
  updateExpandCollapseButtons();
  std::weak_ptr<WorkbookAnnotationsViewController> weak = weakSelf();
  DispatchQueue::main().async([weak, visible = items, at = origin] {
    if (auto self = weak.lock())
      self->restoreScrollPosition(visible, at);
  });
}

std::pair<std::vector<NSOutlineItem>, NSPoint> WorkbookAnnotationsViewController::visibleItemsAndOrigin() const
{
  if (contentData_.empty())
    return {{}, NSPoint{0, 0}};
  const NSRect visible = scrollView()->contentView()->documentVisibleRect();
  auto outline = outlineView();
  const NSRange rows = outline->rows(visible);
  std::vector<NSOutlineItem> items;
  for (std::size_t i = 0; i < rows.length; ++i)
    items.push_back(outline->item(long(rows.location + i)));
  return {items, visible.origin};
}

void WorkbookAnnotationsViewController::restoreScrollPosition(const std::vector<NSOutlineItem>& visibleItems,
                                                              NSPoint origin)
{
  auto outline = outlineView();
  auto clip = scrollView()->contentView();
  outline->beginUpdates();
  for (const auto& item : visibleItems) {
    if (!item)
      continue;
    const long row = outline->row(item);
    if (row < 0 || row > outline->numberOfRows() - 1)
      continue;
    outline->scrollRowToVisible(row);
    outline->scroll(outline->frameOfCell(0, row).origin);
    outline->endUpdates();
    // Rows made by the scroll measure their own heights, which can move the row: once
    // they are placed, the row goes to the top again.
    outline->layoutSubtreeIfNeeded();
    outline->scroll(outline->frameOfCell(0, row).origin);
    return;
  }
  clip->scrollTo(origin);
  std::weak_ptr<NSClipView> weakClip = clip;
  DispatchQueue::main().async([weakClip, origin] {
    if (auto shown = weakClip.lock())
      shown->scrollTo(origin);
  });
  outline->endUpdates();
}

void WorkbookAnnotationsViewController::bindHighlightCount()
{
  highlightCountDisposeBag_ = DisposeBag();
  auto book = bookViewModel_.lock();
  if (!book)
    return;
  highlightEvents_ = HighlightEventsObserver::make(book->book(), {});
  std::weak_ptr<WorkbookAnnotationsViewController> weak = weakSelf();
  highlightCountDisposeBag_.insert(
      highlightEvents_->highlights().subscribe([weak](const std::shared_ptr<JQHighlightCollection>& collection) {
        auto self = weak.lock();
        if (!self || !collection)
          return;
        const auto coordinator = self->workbookCoordinator();
        const bool fast = coordinator && coordinator->isFastHighlightingOn();
        logDebugAt(std::to_string(collection->tokens().size()) + " Highlights, fast highlights: " +
                       (fast ? "true" : "false"),
                   __FILE__, "bindHighlightCount", __LINE__);
      }));
}

// Binding

void WorkbookAnnotationsViewController::populate(
    const std::shared_ptr<BookViewModel>& bookViewModel,
    const std::shared_ptr<WorkbookAnnotationsViewModel_V2>& workbookAnnotationsViewModel,
    const std::shared_ptr<WorkbookCoordinator>& workbookCoordinator, const std::shared_ptr<UserViewModel>& userViewModel,
    const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator)
{
  loadViewIfNeeded();
  bookViewModel_ = bookViewModel;
  workbookAnnotationsViewModel_ = workbookAnnotationsViewModel;
  workbookCoordinator_ = workbookCoordinator;
  initialLoad_ = true;
  pageLoadPending_ = false;
  updateExpandCollapseButtons();
  bindListModel();
  bindControls();
  bindHighlightCount();
  filtersVC()->populate(userViewModel, highlightersCoordinator,
                        std::static_pointer_cast<WorkbookAnnotationsViewController>(shared_from_this()));
}

void WorkbookAnnotationsViewController::bindListModel()
{
  viewModelDisposeBag_ = DisposeBag();
  const auto book = bookViewModel_.lock();
  if (!book || !book->book() || book->book()->isSideLoaded()) {
    showUnavailableView();
    return;
  }
  const auto model = workbookAnnotationsViewModel_.lock();
  if (!model) {
    showNullView();
    return;
  }
  std::weak_ptr<WorkbookAnnotationsViewController> weak = weakSelf();
  subscriptions_.push_back(model->sortedAndFilteredItemsForDisplay2.publisher().sink([weak](const AnnotationRows& rows) {
    // Each list on a later turn, in delivery order.
    DispatchQueue::main().async([weak, rows] {
      if (auto self = weak.lock())
        self->receive(rows);
    });
  }));
  model->isActive = true;
}

void WorkbookAnnotationsViewController::receive(const AnnotationRows& rows)
{
  if (progressIndicatorVC_)
    progressIndicatorVC_->showProgress(false);
  setData(rows.empty() ? Sections{} : makeSections(rows));
}

WorkbookAnnotationsViewController::Sections WorkbookAnnotationsViewController::makeSections(const AnnotationRows& rows)
{
  Sections sections;
  std::optional<AnnotationTOCItem> open;
  std::vector<std::shared_ptr<HighlightItem>> collected;
  for (const auto& row : rows) {
    if (const auto* section = row.sectionItem()) {
      if (open)
        sections.push_back(std::make_shared<HighlightListSection>(open->title, collected, open->id));
      open = *section;
      collected.clear();
    } else if (const auto* item = row.highlightItem()) {
      collected.push_back(*item);
    }
  }
  if (open && !collected.empty())
    sections.push_back(std::make_shared<HighlightListSection>(open->title, collected, open->id));
  return sections;
}

void WorkbookAnnotationsViewController::bindControls()
{
  std::weak_ptr<WorkbookAnnotationsViewController> weak = weakSelf();
  using Self = WorkbookAnnotationsViewController;
  subscriptions_.push_back(
      expandButton()->pressed().sink(weak, [](Self& self) { self.expandAll(std::nullopt, true); }));
  subscriptions_.push_back(collapseButton()->pressed().sink(weak, [](Self& self) { self.collapseAll(); }));
  auto scroller = verticalScroller();
  scroller->setOverrideTabHandling(true);
  subscriptions_.push_back(scroller->backTabPressed().sink(weak, [](Self& self) {
    auto window = self.view()->window();
    if (window)
      window->selectKeyViewFollowingView(self.scrollView());
    auto outline = self.outlineView();
    const long selected = outline->selectedRow();
    if (selected < 0 || selected >= outline->numberOfRows())
      return;
    auto row = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, selected, true));
    if (!row)
      return;
    if (!window || window->firstResponder() != std::static_pointer_cast<NSResponder>(row->optionsButton()))
      outline->focusNextItem();
  }));
  subscriptions_.push_back(scroller->tabPressed().sink(weak, [](Self& self) {
    if (auto window = self.view()->window())
      window->selectKeyViewFollowingView(self.verticalScroller());
  }));
}

void WorkbookAnnotationsViewController::leaveListForward()
{
  leaveResultListForward(scrollView(), view(), labelAfterScrollview());
}

void WorkbookAnnotationsViewController::selectKeyViewBeforeList() { leaveResultListBackward(scrollView()); }

// Filters

void WorkbookAnnotationsViewController::clearFilters()
{
  isFilteredByNotes_ = false;
  filteredByHighlight_.reset();
  if (auto model = workbookAnnotationsViewModel_.lock())
    model->filterViewModel->clearFilter();
}

void WorkbookAnnotationsViewController::filterByNotes()
{
  isFilteredByNotes_ = true;
  filteredByHighlight_.reset();
  if (auto model = workbookAnnotationsViewModel_.lock())
    model->filterViewModel->filterByNotes();
}

void WorkbookAnnotationsViewController::filterByHighlighter(const std::shared_ptr<JQHighlighter>& highlighter)
{
  isFilteredByNotes_ = false;
  filteredByHighlight_ = highlighter;
  spawn(
      [](std::shared_ptr<WorkbookAnnotationsViewController> self, std::shared_ptr<JQHighlighter> chosen) -> Task<> {
        if (auto model = self->workbookAnnotationsViewModel_.lock()) {
          auto filtering = model->filterViewModel->filterByHighlighter(std::move(chosen));
          co_await std::move(filtering);
        }
      },
      std::static_pointer_cast<WorkbookAnnotationsViewController>(shared_from_this()), highlighter);
}

// Navigation

void WorkbookAnnotationsViewController::openHighlight(const std::shared_ptr<HighlightItem>& item)
{
  progressIndicatorVC()->showProgress(true);
  // Every opening has its own timeout, which holds the tab; none is cancelled.
  auto self = std::static_pointer_cast<WorkbookAnnotationsViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(3.0, [self] {
    if (!self->pageLoadPending_)
      return;
    self->hideProgress();
    self->pageLoadPending_ = false;
  });
  pageLoadPending_ = true;
  if (auto coordinator = workbookCoordinator())
    coordinator->navigateToHighlight(item);
  clearCurrentSelectedItem();
  currentSelectedItem_ = item;
}

void WorkbookAnnotationsViewController::finishPendingLoad()
{
  if (!pageLoadPending_)
    return;
  pageLoadPending_ = false;
  hideProgress();
}

void WorkbookAnnotationsViewController::clearCurrentSelectedItem()
{
  if (!currentSelectedItem_)
    return;
  auto outline = outlineView();
  const long row = outline->row(currentSelectedItem_);
  if (row < 0 || row >= outline->numberOfRows())
    return;
  auto cell = std::dynamic_pointer_cast<AnnotationItemCellView>(outline->view(0, row, false));
  if (!cell)
    return;
  cell->clearCurrentRowMark();
  currentSelectedItem_.reset();
}

void WorkbookAnnotationsViewController::setRowToSelect(const NSOutlineItem& item)
{
  rowToSelect_ = outlineView()->row(item);
}

void WorkbookAnnotationsViewController::reselectAfterEdit(const std::shared_ptr<HighlightItem>& item)
{
  std::weak_ptr<WorkbookAnnotationsViewController> weak = weakSelf();
  DispatchQueue::main().asyncAfter(1.0, [weak, item] {
    auto self = weak.lock();
    if (!self || !item)
      return;
    const long row = self->outlineView()->row(item);
    if (row >= 0)
      self->outlineView()->selectRow(row);
  });
}

// The outline

long WorkbookAnnotationsViewController::outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item)
{
  if (!item)
    return long(contentData_.size());
  if (auto section = std::dynamic_pointer_cast<HighlightListSection>(item))
    return long(section->items.size());
  return 0;
}

NSOutlineItem WorkbookAnnotationsViewController::outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& ofItem)
{
  if (!ofItem)
    return contentData_.at(std::size_t(index));
  if (auto section = std::dynamic_pointer_cast<HighlightListSection>(ofItem))
    return section->items.at(std::size_t(index));
  return nullptr;
}

bool WorkbookAnnotationsViewController::outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item)
{
  auto section = std::dynamic_pointer_cast<HighlightListSection>(item);
  return section && !section->items.empty();
}

std::shared_ptr<NSView> WorkbookAnnotationsViewController::outlineView(NSOutlineView& outline, NSTableColumn*,
                                                                      const NSOutlineItem& item)
{
  auto* basic = dynamic_cast<BasicOutlineView*>(&outline);
  if (!basic)
    return nullptr;
  if (auto section = std::dynamic_pointer_cast<HighlightListSection>(item))
    return makeChapterCellView(section, *basic);
  if (auto highlight = std::dynamic_pointer_cast<HighlightItem>(item))
    return makeItemCellView(highlight, *basic);
  return nullptr;
}

std::optional<CGFloat> WorkbookAnnotationsViewController::outlineViewHeightOfRowByItem(NSOutlineView&,
                                                                                       const NSOutlineItem&)
{
  return 68;
}

std::shared_ptr<AnnotationChapterCellView>
WorkbookAnnotationsViewController::makeChapterCellView(const std::shared_ptr<HighlightListSection>& section,
                                                       BasicOutlineView& outline)
{
  auto row = std::dynamic_pointer_cast<AnnotationChapterCellView>(
      outline.makeView(AnnotationChapterCellView::identifier, shared_from_this()));
  if (!row)
    return nullptr;
  const CGFloat width = outline.frame().width() - rowInset;
  const auto [titleHeight, rowHeight] = AnnotationChapterCellView::heights(section->header, width);
  row->setFrameSize({width, rowHeight});
  std::optional<bool> expanded;
  if (!section->items.empty())
    expanded = outline.isItemExpanded(section);
  std::weak_ptr<WorkbookAnnotationsViewController> weak = weakSelf();
  std::weak_ptr<BasicOutlineView> weakOutline = std::static_pointer_cast<BasicOutlineView>(outline.shared_from_this());
  std::weak_ptr<AnnotationChapterCellView> weakRow = row;
  row->configure(
      section->header, section, expanded,
      [weak, weakRow](const std::shared_ptr<HighlightListSection>& toggled) {
        auto self = weak.lock();
        if (!self || !toggled)
          return;
        const auto entry = self->itemsExpandedState_.find(toggled->id);
        self->itemsExpandedState_[toggled->id] = entry == self->itemsExpandedState_.end() ? false : !entry->second;
        auto shown = weakRow.lock();
        self->outlineView()->performAfterMainQueue(toggled, shown ? shown->disclosureButton() : nullptr, nullptr);
      },
      titleHeight,
      [weak] {
        if (auto self = weak.lock())
          self->leaveListForward();
      },
      [weak] {
        if (auto self = weak.lock())
          self->selectKeyViewBeforeList();
      },
      [weakOutline] {
        if (auto shown = weakOutline.lock())
          shown->selectPreviousRow();
      },
      [weakOutline] {
        if (auto shown = weakOutline.lock())
          shown->selectNextRow();
      });
  return row;
}

std::shared_ptr<AnnotationItemCellView>
WorkbookAnnotationsViewController::makeItemCellView(const std::shared_ptr<HighlightItem>& item,
                                                    BasicOutlineView& outline)
{
  auto row = std::dynamic_pointer_cast<AnnotationItemCellView>(
      outline.makeView(AnnotationItemCellView::identifier, shared_from_this()));
  if (!row)
    return nullptr;
  const auto& collection = item->collection;
  const bool own = !(collection && collection->isSubscribed(item->token));
  bool isCurrentPage = false;
  if (currentSelectedItem_ && currentSelectedItem_->collection && collection) {
    const auto current = currentSelectedItem_->collection->getBookLocation(currentSelectedItem_->token);
    const auto mine = collection->getBookLocation(item->token);
    isCurrentPage = current && mine && *current == *mine;
  }
  DateFormatter formatter;
  formatter.dateStyle = DateFormatter::Style::medium;
  formatter.timeStyle = DateFormatter::Style::none;
  const auto modified = collection ? collection->getModifiedDate(item->token) : std::nullopt;
  const NSAttributedString dateText =
      styled(modified ? formatter.string(*modified) : std::string(), systemFont13(), paletteNormalText());
  const std::string passage = collection ? collection->getSelectionText(item->token) : std::string();
  const std::string note =
      item->hasNote() && collection ? collection->getNoteText(item->token).value_or("") : std::string();
  const CGFloat width = outline.frame().width() - rowInset;
  const auto heights = AnnotationItemCellView::calculateHeights(passage, note, width);
  row->setFrameSize({width, heights.contentHeight});

  std::weak_ptr<WorkbookAnnotationsViewController> weak = weakSelf();
  std::weak_ptr<BasicOutlineView> weakOutline = std::static_pointer_cast<BasicOutlineView>(outline.shared_from_this());
  AnnotationItemCellView::Callbacks callbacks;
  callbacks.saveMethod = [weak, own](const std::string& text, const std::shared_ptr<HighlightItem>& saved) {
    auto self = weak.lock();
    if (!self || !own || !saved)
      return true;
    const auto stored = saved->collection ? saved->collection->getNoteText(saved->token).value_or("") : std::string();
    if (text != stored && !saved->setNoteText(text))
      return false;
    self->reselectAfterEdit(saved);
    return true;
  };
  callbacks.cancelEditMethod = [weak, item] {
    if (auto self = weak.lock())
      self->reselectAfterEdit(item);
  };
  callbacks.deleteMethod = [weak, item](const std::shared_ptr<HighlightItem>& deleted) {
    auto self = weak.lock();
    if (!self)
      return;
    self->setRowToSelect(deleted);
    auto coordinator = self->workbookCoordinator();
    auto highlighters = coordinator ? coordinator->highlightersCoordinator() : nullptr;
    if (highlighters)
      highlighters->deleteHighlight(item, true);
  };
  callbacks.focusMethod = [weak](const std::shared_ptr<HighlightItem>& focused) {
    auto self = weak.lock();
    if (!self)
      return;
    const long row = self->outlineView()->row(focused);
    if (row < 0)
      return;
    std::weak_ptr<BasicOutlineView> outline = self->outlineView();
    DispatchQueue::main().async([outline, row] {
      if (auto shown = outline.lock())
        shown->scrollRowVisibleForVoiceOver(row);
    });
  };
  callbacks.actionMethod = [weak, item] {
    if (auto self = weak.lock())
      self->openHighlight(item);
  };
  callbacks.tabMethod = [weak] {
    auto self = weak.lock();
    if (self && !self->outlineView()->focusNextItem())
      self->leaveListForward();
  };
  callbacks.backtabMethod = [weak] {
    auto self = weak.lock();
    if (self && !self->outlineView()->focusPreviousItem())
      self->selectKeyViewBeforeList();
  };
  callbacks.upMethod = [weakOutline] {
    if (auto shown = weakOutline.lock())
      shown->selectPreviousRow();
  };
  callbacks.downMethod = [weakOutline] {
    if (auto shown = weakOutline.lock())
      shown->selectNextRow();
  };
  row->configure(dateText, passage, own, note, heights, own, item, isCurrentPage, bookViewModel_.lock(),
                 std::move(callbacks));
  return row;
}

void WorkbookAnnotationsViewController::recordExpansion(const Notification& notification, bool expanded)
{
  if (expandingOrCollapsing_ || notification.userInfo.empty())
    return;
  for (const auto& [key, value] : notification.userInfo) {
    if (const auto* item = std::any_cast<NSOutlineItem>(&value))
      if (auto section = std::dynamic_pointer_cast<HighlightListSection>(*item))
        itemsExpandedState_[section->id] = expanded;
  }
  updateExpandCollapseButtons();
}

void WorkbookAnnotationsViewController::outlineViewItemDidExpand(const Notification& notification)
{
  recordExpansion(notification, true);
}

void WorkbookAnnotationsViewController::outlineViewItemDidCollapse(const Notification& notification)
{
  recordExpansion(notification, false);
}

void WorkbookAnnotationsViewController::outlineViewSelectionIsChanging(const Notification&)
{
  auto outline = outlineView();
  const long selected = outline->selectedRow();
  if (selected < 0 || selected >= outline->numberOfRows())
    return;
  if (auto cell = std::dynamic_pointer_cast<BasicTableCellView>(outline->view(0, selected, true))) {
    cell->isSelected() = false;
    cell->resignFirstResponder();
  }
}

void WorkbookAnnotationsViewController::outlineViewSelectionDidChange(const Notification&)
{
  auto outline = outlineView();
  const long selected = outline->selectedRow();
  if (selected < 0 || selected >= outline->numberOfRows())
    return;
  if (auto cell = std::dynamic_pointer_cast<BasicTableCellView>(outline->view(0, selected, true))) {
    cell->isSelected() = true;
    cell->becomeFirstResponder();
  }
}
