#include "core/mac/controllers/Reader/Book/TOCItemCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/buttons/TOCButton.h"
#include "core/mac/ui/tables/RowHeights.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

namespace {

constexpr CGFloat chevronSize = 26;
constexpr CGFloat barWidth = 4;
// With the bar, the 54 points that the outline's height estimate leaves beside
// the title button.
constexpr CGFloat spaceAfterTitle = 16;
// The chevron takes the focus back this long after a press, once the outline
// has re-laid its rows.
constexpr double refocusDelay = 3.0;

} // namespace

TOCItemCellView::TOCItemCellView(NSRect frame) : BasicTableCellView(frame) { setDefaults(); }

TOCItemCellView::TOCItemCellView(const NSCoder& coder) : BasicTableCellView(coder) { setDefaults(); }

void TOCItemCellView::setDefaults() { titleFont_ = systemFont13(); }

std::shared_ptr<TOCItemCellView> TOCItemCellView::makeWithViews()
{
  auto cell = make<TOCItemCellView>(NSRect{0, 0, 300, 40});
  auto root = make<BasicView>(NSRect{0, 0, 300, 40});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell->addSubview(root);
  addFullViewConstraints(root, cell);

  auto inner = make<BasicView>(NSRect{0, 0, 300, 40});
  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(inner);
  auto innerLeading = inner->leadingAnchor().constraintEqualTo(root->leadingAnchor());

  auto chevron = make<DisclosureButton>(NSRect{0, 0, chevronSize, chevronSize});
  chevron->setTranslatesAutoresizingMaskIntoConstraints(false);
  inner->addSubview(chevron);
  auto chevronTop = chevron->topAnchor().constraintEqualTo(inner->topAnchor(), 7);
  auto chevronLeading = chevron->leadingAnchor().constraintEqualTo(inner->leadingAnchor());

  auto title = make<TOCButton>(NSRect{0, 0, 200, 40});
  title->setTranslatesAutoresizingMaskIntoConstraints(false);
  inner->addSubview(title);
  auto titleLeading = title->leadingAnchor().constraintEqualTo(chevron->trailingAnchor(), 8);
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(40);

  auto bar = make<BasicBox>(NSRect{0, 0, barWidth, 32});
  bar->setTranslatesAutoresizingMaskIntoConstraints(false);
  bar->setWantsLayer(true);
  bar->setHidden(true);
  inner->addSubview(bar);
  auto barWidthConstraint = bar->widthAnchor().constraintEqualToConstant(barWidth);
  auto titleTrailing = bar->leadingAnchor().constraintEqualTo(title->trailingAnchor(), spaceAfterTitle);

  auto line = make<NSBox>(NSRect{0, 0, 300, 1});
  line->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(line);
  auto lineLeading = line->leadingAnchor().constraintEqualTo(root->leadingAnchor());

  NSLayoutConstraint::activate({
      innerLeading,
      inner->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      inner->topAnchor().constraintEqualTo(root->topAnchor()),
      inner->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      chevronTop,
      chevronLeading,
      chevron->widthAnchor().constraintEqualToConstant(chevronSize),
      chevron->heightAnchor().constraintEqualToConstant(chevronSize),
      titleLeading,
      titleHeight,
      title->topAnchor().constraintEqualTo(inner->topAnchor()),
      title->bottomAnchor().constraintEqualTo(inner->bottomAnchor()),
      titleTrailing,
      barWidthConstraint,
      bar->trailingAnchor().constraintEqualTo(inner->trailingAnchor()),
      bar->topAnchor().constraintEqualTo(inner->topAnchor(), 4),
      bar->bottomAnchor().constraintEqualTo(inner->bottomAnchor(), -4),
      lineLeading,
      line->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      line->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      line->heightAnchor().constraintEqualToConstant(1),
  });

  // The chevron sits lower than the title's top edge, which would put it after the
  // title in the window's loop; within a row the keyboard goes from chevron to title.
  chevron->setNextKeyView(title);

  cell->theView_ = root;
  cell->innerView_ = inner;
  cell->innerViewLeadingConstraint_ = innerLeading;
  cell->disclosureButton_ = chevron;
  cell->disclosureButtonTopConstraint_ = chevronTop;
  cell->disclosureButtonLeadingConstraint_ = chevronLeading;
  cell->titleButton_ = title;
  cell->titleButtonLeadingConstraint_ = titleLeading;
  cell->titleButtonHeightConstraint_ = titleHeight;
  cell->titleButtonTrailingConstraint_ = titleTrailing;
  cell->currentPageLine_ = bar;
  cell->currentPageViewWidthConstraint_ = barWidthConstraint;
  cell->bottomLine_ = line;
  cell->bottomLineLeadingConstraint_ = lineLeading;
  return cell;
}

void TOCItemCellView::configure(const std::string& title, const Attributes& titleAttributes,
                                std::shared_ptr<NSFont> titleFont, const std::string& pageLabel,
                                const Attributes& pageLabelAttributes, CGFloat indentation, CGFloat height,
                                bool isCurrent, std::optional<bool> disclosureState, Callbacks callbacks)
{
  assertMainThread("TOCItemCellView.configure");
  callbacks_ = std::move(callbacks);
  titleText_ = title;
  titleAttributes_ = titleAttributes;
  titleFont_ = std::move(titleFont);
  pageLabel_ = pageLabel;
  pageLabelAttributes_ = pageLabelAttributes;

  innerViewLeadingConstraint()->setConstant(indentation);
  disclosureButtonLeadingConstraint()->setConstant(0);
  bottomLineLeadingConstraint()->setConstant(0);
  titleButtonLeadingConstraint()->setConstant(8);

  setBackgroundColor(paletteTOCBackground());
  subscriptions_.clear();
  titleHovered_ = chevronHovered_ = false;
  theView()->setBackgroundColor(paletteTOCBackground());

  auto chevron = disclosureButton();
  chevron->setupAnimation();
  chevron->rebuildImages();
  chevron->setAngle(DisclosureButton::collapsedAngle);
  updateDisclosureLabels();
  innerView()->setBackgroundColor(paletteTOCBackground());

  titleButtonHeightConstraint()->setConstant(height);
  setNeedsLayout(true);

  auto titleView = titleButton();
  titleView->setToolTip(String::format(NSLocalizedString("Go to Page %@, %@"), pageLabel, title));
  titleView->setAccessibilityLabel(title);
  titleView->setContent(title, titleAttributes, titleFont_, pageLabel, pageLabelAttributes);
  titleView->setBackgroundColor(paletteClear());

  auto bar = currentPageLine();
  if (isCurrent) {
    bar->setBackgroundColor(paletteThemeColor7A());
    bar->setHidden(false);
    bar->setBorderColor(paletteClear());
    bar->setBorderWidth(0);
    bar->setToolTip("Current Page");
    bar->setAccessibilityLabel("Current Page");
    bar->setAccessibilityHelp(std::nullopt);
    bar->setBoxType(NSBoxType::custom);
  } else {
    bar->setHidden(true);
  }

  setAccessibilityLabel("");

  std::weak_ptr<TOCItemCellView> weakSelf = std::static_pointer_cast<TOCItemCellView>(shared_from_this());
  subscriptions_.push_back(titleView->pressed().sink(weakSelf, [](TOCItemCellView& self) { self.titleActivated(); }));
  subscriptions_.push_back(pressed().sink(weakSelf, [](TOCItemCellView& self) { self.titleActivated(); }));

  if (!disclosureState) {
    setItemResponders(std::vector<std::shared_ptr<NSView>>{titleView});
    chevron->setHidden(true);
    chevron->setAccessibilityRole("");
  } else {
    chevron->setState(*disclosureState ? NSControlStateValue::on : NSControlStateValue::off);
    chevron->setAngle(*disclosureState ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
    updateDisclosureLabels();
    chevron->setHidden(false);
    chevron->setAccessibilityRole(NSAccessibilityButtonRole);
    setItemResponders(std::vector<std::shared_ptr<NSView>>{chevron, titleView});
    subscriptions_.push_back(
        chevron->pressed().sink(weakSelf, [](TOCItemCellView& self) { self.disclosurePressed(); }));
  }

  auto line = bottomLine();
  line->setBorderColor(paletteHexDADADA());
  line->setBoxType(NSBoxType::custom);
  line->setHidden(false);

  titleView->trackMouseForDelegate();
  chevron->trackMouseForDelegate();
  bindInputs();
}

namespace {

NSAttributedString::Attributes tocTextInColour(NSAttributedString::Attributes attributes,
                                               std::shared_ptr<NSColor> colour)
{
  attributes[NSAttributedString::Key::foregroundColor] = std::move(colour);
  return attributes;
}

} // namespace

void TOCItemCellView::setTitleHovered(bool hovered)
{
  innerView()->setBackgroundColor(hovered ? paletteHoverBackgroundColor() : backgroundColor());
  // The row's texts in its own ground colour on the hover ground: in theirs they lose
  // their contrast there, in either look. The chevron, tinted in the same blue as that
  // ground, shows as on its own hover disc.
  const auto onHover = paletteAllOnes();
  const auto title = hovered ? tocTextInColour(titleAttributes_, onHover) : titleAttributes_;
  const auto label = hovered ? tocTextInColour(pageLabelAttributes_, onHover) : pageLabelAttributes_;
  titleButton()->setContent(titleText_, title, titleFont_, pageLabel_, label);
  // The current entry's bar is of nearly the hover ground's blue (in the dark look the
  // very same): on that ground it is drawn as the texts are.
  if (const auto bar = currentPageLine(); !bar->isHidden())
    bar->setBackgroundColor(hovered ? onHover : paletteThemeColor7A());
  titleHovered_ = hovered;
  showChevronHover();
}

void TOCItemCellView::showChevronHover()
{
  if (const auto chevron = disclosureButton(); !chevron->isHidden())
    chevron->showHoverForState(titleHovered_ || chevronHovered_);
}

void TOCItemCellView::bindInputs()
{
  std::weak_ptr<TOCItemCellView> weakSelf = std::static_pointer_cast<TOCItemCellView>(shared_from_this());
  auto title = titleButton();
  auto chevron = disclosureButton();
  auto inner = innerView();
  auto call = [](const Callback& callback) {
    if (callback)
      callback();
  };

  subscriptions_.push_back(
      title->enteredTrackingArea().sink(weakSelf, [](TOCItemCellView& self) { self.setTitleHovered(true); }));
  subscriptions_.push_back(
      title->leftTrackingArea().sink(weakSelf, [](TOCItemCellView& self, NSPoint) { self.setTitleHovered(false); }));
  auto showHover = [](TOCItemCellView& self, bool hovered) {
    self.chevronHovered_ = hovered;
    self.showChevronHover();
  };
  subscriptions_.push_back(
      chevron->enteredTrackingArea().sink(weakSelf, [showHover](TOCItemCellView& self) { showHover(self, true); }));
  subscriptions_.push_back(chevron->leftTrackingArea().sink(
      weakSelf, [showHover](TOCItemCellView& self, NSPoint) { showHover(self, false); }));

  inner->setOverrideTabHandling(true);
  subscriptions_.push_back(
      inner->tabPressed().sink(weakSelf, [call](TOCItemCellView& self) { call(self.callbacks_.tabMethod); }));
  subscriptions_.push_back(
      inner->backTabPressed().sink(weakSelf, [call](TOCItemCellView& self) { call(self.callbacks_.backtabMethod); }));

  title->setOverrideTabHandling(true);
  title->setOverrideArrowHandling(true);
  subscriptions_.push_back(
      title->tabPressed().sink(weakSelf, [call](TOCItemCellView& self) { call(self.callbacks_.tabMethod); }));
  subscriptions_.push_back(
      title->backTabPressed().sink(weakSelf, [call](TOCItemCellView& self) { call(self.callbacks_.backtabMethod); }));
  subscriptions_.push_back(title->leftArrowPressed().sink(weakSelf, [](TOCItemCellView& self) {
    auto window = self.window();
    if (!self.disclosureButton()->isHidden() && window)
      window->selectKeyViewPrecedingView(self.titleButton());
  }));
  subscriptions_.push_back(title->downArrowPressed().sink(
      weakSelf, [call](TOCItemCellView& self) { call(self.callbacks_.downArrowMethod); }));
  subscriptions_.push_back(
      title->upArrowPressed().sink(weakSelf, [call](TOCItemCellView& self) { call(self.callbacks_.upArrowMethod); }));

  chevron->setOverrideTabHandling(true);
  chevron->setOverrideArrowHandling(true);
  subscriptions_.push_back(
      chevron->upArrowPressed().sink(weakSelf, [call](TOCItemCellView& self) { call(self.callbacks_.upArrowMethod); }));
  subscriptions_.push_back(
      chevron->backTabPressed().sink(weakSelf, [call](TOCItemCellView& self) { call(self.callbacks_.backtabMethod); }));
  subscriptions_.push_back(
      chevron->tabPressed().sink(weakSelf, [call](TOCItemCellView& self) { call(self.callbacks_.tabMethod); }));
  subscriptions_.push_back(
      chevron->downArrowPressed().sink(weakSelf, [call](TOCItemCellView& self) { call(self.callbacks_.tabMethod); }));
  subscriptions_.push_back(chevron->leftArrowPressed().sink(weakSelf, [](TOCItemCellView& self) {
    if (self.isExpanded())
      self.disclosureButton()->performClick(self.shared_from_this());
  }));
  subscriptions_.push_back(chevron->rightArrowPressed().sink(weakSelf, [](TOCItemCellView& self) {
    auto button = self.disclosureButton();
    if (!self.isExpanded()) {
      button->performClick(self.shared_from_this());
      return;
    }
    if (auto window = self.window())
      window->selectKeyViewFollowingView(button);
  }));
}

bool TOCItemCellView::isExpanded() const { return disclosureButton()->state() == NSControlStateValue::on; }

void TOCItemCellView::titleActivated()
{
  auto chevron = disclosureButton();
  if (NSWorkspace::shared().isVoiceOverEnabled() && !chevron->isHidden() && chevron->cell()->isAccessibilityFocused()) {
    chevron->performClick(shared_from_this());
    return;
  }
  if (callbacks_.actionMethod)
    callbacks_.actionMethod();
}

void TOCItemCellView::disclosurePressed()
{
  auto chevron = disclosureButton();
  if (callbacks_.toggleExpandedMethod)
    callbacks_.toggleExpandedMethod(chevron);
  updateDisclosureLabels();
  auto strong = std::static_pointer_cast<TOCItemCellView>(shared_from_this());
  DispatchQueue::main().asyncAfter(refocusDelay, [strong] {
    auto button = strong->disclosureButton();
    if (auto window = button ? button->window() : nullptr)
      window->makeFirstResponder(button);
  });
}

void TOCItemCellView::updateDisclosureLabels()
{
  auto chevron = disclosureButton();
  const bool expanded = chevron->state() == NSControlStateValue::on;
  const auto text = String::format(
      NSLocalizedString(expanded ? "Chapter contents - %@, expanded" : "Chapter contents - %@, collapsed"), titleText_);
  chevron->setToolTip(text);
  chevron->setAccessibilityLabel(text);
}

void TOCItemCellView::setDisclosureState(bool expanded)
{
  auto chevron = disclosureButton();
  if (chevron->isHidden())
    return;
  chevron->setState(expanded ? NSControlStateValue::on : NSControlStateValue::off);
  chevron->setAngle(expanded ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
  updateDisclosureLabels();
}

void TOCItemCellView::updateTitleHeight()
{
  const CGFloat h = titleButton()->titleHeight();
  auto constraint = titleButtonHeightConstraint();
  if (h != constraint->constant())
    constraint->setConstant(h);
}

void TOCItemCellView::layout()
{
  BasicTableCellView::layout();
  auto title = titleButton();
  if (!title)
    return;
  // The engine places the title button only after this pass reaches its parent:
  // size it from the row's own width first, so that its measured height is that
  // of this width.
  const CGFloat width = bounds().width() - innerViewLeadingConstraint()->constant() - chevronSize -
                        titleButtonLeadingConstraint()->constant() - titleButtonTrailingConstraint()->constant() -
                        currentPageViewWidthConstraint()->constant();
  title->setFrameSize({width, titleButtonHeightConstraint()->constant()});
  updateTitleHeight();
  title->setFrameSize({width, titleButtonHeightConstraint()->constant()});
  const CGFloat top = (title->frame().height() - title->textBlockHeight()) * 0.5 - 5;
  auto chevronTop = disclosureButtonTopConstraint();
  if (chevronTop->constant() != top)
    chevronTop->setConstant(top);
  if (bounds().height() != titleButtonHeightConstraint()->constant())
    rowHeightChanged();
}

// The outline sizes each row from its cell once, as it makes the row: a title measured
// anew at the row's own width (or set anew by the outline) has the row fitted again,
// after this pass, so the title stays inside its row.
void TOCItemCellView::rowHeightChanged() { noteRowHeightLater(*this); }
