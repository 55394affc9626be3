#include "core/mac/controllers/Reader/ManageHighlightersViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ManageHighlighterItemViewController.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/JQHighlighter.h"

namespace {
constexpr CGFloat tabWidth = 420;
constexpr CGFloat rowPitch = 36;
constexpr CGFloat highlighterRowInset = 26;
} // namespace

ManageHighlightersViewController::ManageHighlightersViewController(const NSCoder& coder) : NSViewController(coder) {}

void ManageHighlightersViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, tabWidth, 360});
  auto fast = make<BasicButton>(NSRect{highlighterRowInset, 316, 200, 28});
  auto heading = NSTextField::labelWithString("");
  heading->setFrame({highlighterRowInset, 284, 300, 18});
  // The rows stand inset like the switch and the heading.
  auto scroll = make<BasicScrollView>(NSRect{highlighterRowInset, 64, tabWidth - 2 * highlighterRowInset, 212});
  auto clip = make<FlippedClipped>(NSRect{0, 0, tabWidth - 2 * highlighterRowInset, 212});
  scroll->setContentView(clip);
  auto items = make<BasicView>(NSRect{0, 0, tabWidth, 212});
  auto stack = make<NSStackView>(NSRect{0, 0, tabWidth - 2 * highlighterRowInset, 212});
  // However wide the tab is made, the rows keep their inset.
  scroll->setAutoresizingMask({NSAutoresizingMaskOptions::width});
  stack->setAutoresizingMask({NSAutoresizingMaskOptions::width});
  stack->setOrientation(NSUserInterfaceLayoutOrientation::vertical);
  stack->setSpacing(0);
  scroll->setDocumentView(stack);
  auto add = make<BasicButton>(NSRect{highlighterRowInset, 18, 180, 30});
  for (const auto& view : std::vector<std::shared_ptr<NSView>>{fast, heading, scroll, add, items})
    root->addSubview(view);
  items->setHidden(true);
  fastHighlightingButton_ = fast;
  myHighlightsLabel_ = heading;
  scrollView_ = scroll;
  clipView_ = clip;
  itemsStackView_ = stack;
  itemsView_ = items;
  addNewButton_ = add;
  setView(root);
}

void ManageHighlightersViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  const auto fast = fastHighlightingButton();
  fast->setToolTip(NSLocalizedString("Fast Highlight enables creation of highlights without using the popup menu"));
  fast->setAlternateImage(NSImage::imageNamed("toggle_on"));
  fast->setImage(NSImage::imageNamed("toggle_off"));
  fast->setAccessibilitySubrole(NSAccessibilitySwitchSubrole);
  fast->setAccessibilityLabel(NSLocalizedString("Fast Highlight"));
  myHighlightsLabel()->setAccessibilityRole(NSLocalizedString("heading level 2"));
  const auto scroll = scrollView();
  scroll->setBorderWidth(0);
  scroll->setAccessibilityLabel(NSLocalizedString("My Highlighters"));
  scroll->setAccessibilityHelp(NSLocalizedString("My Highlighters scroll area"));
  scroll->setAcceptsFirst(false);
  addNewButton()->setupPlainTextButton(NSLocalizedString("Add New Highlighter"), fromHex("#FFFFFF"),
                                       NSFont::systemFont(13), paletteBrandPrimary());
  fast->setAttributedTitle(styled(NSLocalizedString("Fast Highlight"), NSFont::systemFont(13), paletteBrighterText()));
  // The images came before the title, which would leave the switch without its name.
  fast->setImagePosition(NSCellImagePosition::imageTrailing);
  myHighlightsLabel()->setAttributedStringValue(
      styled(NSLocalizedString("My Highlighters"), NSFont::boldSystemFont(12), paletteLightText()));
  addNewButton()->setAttributedTitle(
      styled(NSLocalizedString("Add New Highlighter"), NSFont::systemFont(13), paletteAllOnes()));
  scroll->setBackgroundColor(paletteDefaultBackground());
  clipView_.get()->setAcceptsFirst(false);
}

void ManageHighlightersViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  const auto scroll = scrollView();
  const auto window = scroll->window();
  if (!window)
    return;
  const NSRect inWindow = scroll->convertTo(scroll->bounds(), nullptr);
  const auto heading = myHighlightsLabel();
  const NSRect headingInWindow = heading->convertTo(heading->bounds(), nullptr);
  scroll->setAccessibilityFrame(window->convertToScreen(inWindow.unionWith(headingInWindow)));
}

void ManageHighlightersViewController::populate(const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                                                const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel)
{
  assertMainThread("ManageHighlightersViewController::populate");
  loadViewIfNeeded();
  highlightersCoordinator_ = highlightersCoordinator;
  highlighterListViewModel_ = highlighterListViewModel;
  updateFastHighlightingState();
  bindInputs();
}

void ManageHighlightersViewController::updateFastHighlightingState()
{
  const auto coordinator = highlightersCoordinator_.lock();
  fastHighlightingButton()->setState(coordinator && coordinator->isFastHighlightingOn() ? NSControlStateValue::on
                                                                                        : NSControlStateValue::off);
}

void ManageHighlightersViewController::bindInputs()
{
  subscriptions_.clear();
  const auto weakThis = weakSelf();
  fastHighlightingButton()->pressed().sink([weakThis] {
    const auto self = weakThis.lock();
    if (!self)
      return;
    const bool on = self->fastHighlightingButton()->state() == NSControlStateValue::on;
    announce(NSLocalizedString(on ? "on" : "off"));
    if (const auto coordinator = self->highlightersCoordinator_.lock())
      coordinator->setFastHighlighting(on);
  }).store(subscriptions_);
  addNewButton()->pressed().sink([weakThis] {
    const auto self = weakThis.lock();
    if (const auto coordinator = self ? self->highlightersCoordinator_.lock() : nullptr)
      coordinator->showAddHighlighter(self->highlighters_, nullptr, nullptr, nullptr, self->currentPopup);
  }).store(subscriptions_);
}

void ManageHighlightersViewController::bindHighlighters()
{
  const auto model = highlighterListViewModel_.lock();
  if (!model)
    return;
  listSubscriptions_.clear();
  const auto weakThis = weakSelf();
  model->myHighlighters.publisher().sink([weakThis](const IdentifiedHighlighters& own) {
    const auto self = weakThis.lock();
    if (!self)
      return;
    std::vector<std::shared_ptr<JQHighlighter>> shown;
    for (const auto& highlighter : own)
      if (!highlighter->isSubscribed() && !highlighter->getLabel().empty())
        shown.push_back(highlighter);
    self->highlighters_ = std::move(shown);
    self->reloadRows();
  }).store(listSubscriptions_);
}

NSStoryboard& ManageHighlightersViewController::highlightersStoryboard()
{
  if (!highlightersStoryboard_)
    highlightersStoryboard_ = make<NSStoryboard>("Highlighters");
  return *highlightersStoryboard_;
}

void ManageHighlightersViewController::removeAllRows()
{
  const auto stack = itemsStackView();
  for (const auto& view : stack->views())
    stack->removeView(view);
  const auto rows = children();
  for (const auto& child : rows)
    child->removeFromParent();
}

void ManageHighlightersViewController::reloadRows()
{
  assertMainThread("ManageHighlightersViewController::reloadRows");
  loadViewIfNeeded();
  removeAllRows();
  const auto coordinator = highlightersCoordinator_.lock();
  const auto weakThis = weakSelf();
  int index = 0;
  for (const auto& highlighter : highlighters_) {
    auto row = instantiateControllerOrFail<ManageHighlighterItemViewController>(highlightersStoryboard());
    row->loadViewIfNeeded();
    row->populate(highlighter, coordinator, currentPopup, highlighters_, index);
    row->focusMe().sink([weakThis](int focused) {
      if (const auto self = weakThis.lock())
        self->scrollToOffset(rowPitch * focused);
    }).store(subscriptions_);
    addRow(row);
    ++index;
  }
  DispatchQueue::main().asyncAfter(0.5, [weakThis] {
    const auto self = weakThis.lock();
    if (!self)
      return;
    if (const auto window = self->view()->window())
      window->recalculateKeyViewLoop();
    if (!self->children().empty())
      if (const auto first = std::dynamic_pointer_cast<ManageHighlighterItemViewController>(self->children().front()))
        first->focusTitleButton();
  });
}

void ManageHighlightersViewController::addRow(const std::shared_ptr<NSViewController>& row)
{
  const auto& existing = children();
  if (std::find(existing.begin(), existing.end(), row) == existing.end())
    addChild(row);
  addRowView(row->view());
}

void ManageHighlightersViewController::addRowView(const std::shared_ptr<NSView>& rowView)
{
  const auto items = itemsView_.get();
  rowView->setFrame({26, items->frame().maxY(), items->frame().width() - 52, rowView->frame().height()});
  rowView->setTranslatesAutoresizingMaskIntoConstraints(false);
  itemsStackView()->addView(rowView, NSStackViewGravity::top);
  addFullHorizontalConstraints(rowView);
}

void ManageHighlightersViewController::scrollToOffset(CGFloat y)
{
  const auto scroll = scrollView();
  const auto document = scroll->documentView();
  if (!document)
    return;
  scroll->contentView()->scrollTo({0, document->bounds().height() - y});
}
