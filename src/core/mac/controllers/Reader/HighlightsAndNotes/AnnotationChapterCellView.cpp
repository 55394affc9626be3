#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationChapterCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/HighlightListSection.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/reactive/operators/Merge.h"

namespace {

constexpr CGFloat chevronSize = 26;
constexpr CGFloat chevronLeading = 6;
constexpr CGFloat spaceBeforeTitle = 4;
constexpr CGFloat spaceAfterTitle = 8;

NSAttributedString titleString(const std::string& title)
{
  auto paragraph = std::make_shared<NSMutableParagraphStyle>();
  paragraph->setAlignment(NSTextAlignment::natural);
  paragraph->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  return NSAttributedString(title, {{NSAttributedString::Key::paragraphStyle, paragraph},
                                    {NSAttributedString::Key::font, boldSystemFont13()},
                                    {NSAttributedString::Key::foregroundColor, paletteBrighterText()}});
}

} // namespace

AnnotationChapterCellView::AnnotationChapterCellView(NSRect frame) : BasicTableCellView(frame) {}

AnnotationChapterCellView::AnnotationChapterCellView(const NSCoder& coder) : BasicTableCellView(coder) {}

std::shared_ptr<AnnotationChapterCellView> AnnotationChapterCellView::makeWithViews()
{
  auto cell = make<AnnotationChapterCellView>(NSRect{0, 0, 300, 44});
  auto root = make<BasicView>(NSRect{0, 0, 300, 44});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell->addSubview(root);
  addFullViewConstraints(root, cell);

  auto chevron = make<DisclosureButton>(NSRect{0, 0, chevronSize, chevronSize});
  chevron->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(chevron);

  auto title = NSTextField::wrappingLabelWithString("");
  title->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(title);
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(19);
  auto titleTrailing = root->trailingAnchor().constraintEqualTo(title->trailingAnchor(), spaceAfterTitle);

  auto line = make<NSBox>(NSRect{0, 0, 300, 1});
  line->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(line);

  NSLayoutConstraint::activate({
      chevron->leadingAnchor().constraintEqualTo(root->leadingAnchor(), chevronLeading),
      chevron->centerYAnchor().constraintEqualTo(title->centerYAnchor()),
      chevron->widthAnchor().constraintEqualToConstant(chevronSize),
      chevron->heightAnchor().constraintEqualToConstant(chevronSize),
      title->leadingAnchor().constraintEqualTo(chevron->trailingAnchor(), spaceBeforeTitle),
      title->topAnchor().constraintEqualTo(root->topAnchor(), 12),
      root->bottomAnchor().constraintEqualTo(title->bottomAnchor(), 13),
      titleHeight,
      titleTrailing,
      line->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      line->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      line->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      line->heightAnchor().constraintEqualToConstant(1),
  });

  cell->theView_ = root;
  cell->disclosureButton_ = chevron;
  cell->titleTextField_ = title;
  cell->titleTextHeightConstraint_ = titleHeight;
  cell->titleTextFieldTrailingConstraint_ = titleTrailing;
  cell->bottomLine_ = line;
  return cell;
}

std::pair<CGFloat, CGFloat> AnnotationChapterCellView::heights(const std::string& forTitle, CGFloat width)
{
  const CGFloat titleHeight = height(titleString(forTitle), width - 38, 2);
  return {titleHeight, titleHeight + 25};
}

void AnnotationChapterCellView::configure(const std::string& title, const std::shared_ptr<HighlightListSection>& section,
                                          std::optional<bool> expanded, ToggleCallback toggleExpandedMethod,
                                          CGFloat titleHeight, Callback tabMethod, Callback backtabMethod,
                                          Callback upArrowMethod, Callback downArrowMethod)
{
  assertMainThread("AnnotationChapterCellView.configure");
  toggleExpandedMethod_ = std::move(toggleExpandedMethod);
  tabMethod_ = std::move(tabMethod);
  backtabMethod_ = std::move(backtabMethod);
  upArrowMethod_ = std::move(upArrowMethod);
  downArrowMethod_ = std::move(downArrowMethod);
  highlightListSection_ = section;
  titleText_ = title;

  titleTextHeightConstraint()->setConstant(titleHeight);
  setBackgroundColor(paletteAllOnes());
  subscriptions_.clear();
  theView()->setBackgroundColor(paletteAllOnes());

  auto chevron = disclosureButton();
  chevron->setupAnimation();
  chevron->rebuildImages();

  auto line = bottomLine();
  line->setBorderColor(paletteHexDADADA());
  line->setBoxType(NSBoxType::custom);
  line->setFrameSize({line->frame().width(), 1});

  auto field = titleTextField();
  field->setAttributedStringValue(titleString(title));
  field->setToolTip(title);
  field->setAccessibilityRole("");

  if (!expanded) {
    setItemResponders(std::vector<std::shared_ptr<NSView>>{});
    chevron->setHidden(true);
  } else {
    chevron->setState(*expanded ? NSControlStateValue::on : NSControlStateValue::off);
    chevron->setAngle(*expanded ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
    chevron->setHidden(false);
    setItemResponders(std::vector<std::shared_ptr<NSView>>{chevron});
    std::weak_ptr<AnnotationChapterCellView> weakSelf =
        std::static_pointer_cast<AnnotationChapterCellView>(shared_from_this());
    subscriptions_.push_back(Observable<void>::merge(chevron->pressed(), theView()->pressed(), pressed())
                                 .sink(weakSelf, [](AnnotationChapterCellView& self) { self.pressedRow(); }));
    updateAccessibility();
  }
  updateTitleHeight();
  chevron->trackMouseForDelegate();
  bindEvents();
}

void AnnotationChapterCellView::pressedRow()
{
  if (toggleExpandedMethod_)
    toggleExpandedMethod_(highlightListSection_);
  updateAccessibility();
}

void AnnotationChapterCellView::bindEvents()
{
  std::weak_ptr<AnnotationChapterCellView> weakSelf =
      std::static_pointer_cast<AnnotationChapterCellView>(shared_from_this());
  auto chevron = disclosureButton();
  auto root = theView();
  auto showHover = [](AnnotationChapterCellView& self, bool hovered) {
    auto button = self.disclosureButton();
    const bool on = button->state() == NSControlStateValue::on;
    button->setImage(
        button->imageForAngle(hovered, on ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle));
    button->setNeedsDisplay(true);
  };
  subscriptions_.push_back(chevron->enteredTrackingArea().sink(
      weakSelf, [showHover](AnnotationChapterCellView& self) { showHover(self, true); }));
  subscriptions_.push_back(chevron->leftTrackingArea().sink(
      weakSelf, [showHover](AnnotationChapterCellView& self, NSPoint) { showHover(self, false); }));

  root->setOverrideTabHandling(true);
  root->setOverrideArrowHandling(true);
  auto call = [](const Callback& callback) {
    if (callback)
      callback();
  };
  subscriptions_.push_back(
      root->tabPressed().sink(weakSelf, [call](AnnotationChapterCellView& self) { call(self.tabMethod_); }));
  subscriptions_.push_back(
      root->backTabPressed().sink(weakSelf, [call](AnnotationChapterCellView& self) { call(self.backtabMethod_); }));
  subscriptions_.push_back(root->upArrowPressed().sink(
      weakSelf, [call](AnnotationChapterCellView& self, bool) { call(self.upArrowMethod_); }));
  subscriptions_.push_back(root->downArrowPressed().sink(
      weakSelf, [call](AnnotationChapterCellView& self, bool) { call(self.downArrowMethod_); }));
  subscriptions_.push_back(isSelected().publisher().sink(weakSelf, [](AnnotationChapterCellView& self, bool selected) {
    self.theView()->setBorderWidth(selected ? 2 : 0);
  }));
}

void AnnotationChapterCellView::updateAccessibility()
{
  auto chevron = disclosureButton();
  const bool on = chevron->state() == NSControlStateValue::on;
  chevron->setToolTip(String::format(
      NSLocalizedString(on ? "%@, Expanded, click to collapse" : "%@, Collapsed, click to expand"), titleText_));
  chevron->setAccessibilityLabel(titleText_);
  chevron->setAccessibilityValue(on ? 1 : 0);
}

void AnnotationChapterCellView::setDisclosureState(bool expanded)
{
  auto chevron = disclosureButton();
  if (!chevron || chevron->isHidden())
    return;
  chevron->setState(expanded ? NSControlStateValue::on : NSControlStateValue::off);
  chevron->setAngle(expanded ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
  updateAccessibility();
}

void AnnotationChapterCellView::updateTitleHeight()
{
  auto field = titleTextField();
  auto chevron = disclosureButton();
  auto constraint = titleTextHeightConstraint();
  if (!field || !chevron || !constraint)
    return;
  const CGFloat width =
      frame().width() - 10 - chevron->frame().maxX() - titleTextFieldTrailingConstraint()->constant();
  const CGFloat h = height(field->attributedStringValue(), width, 2);
  if (constraint->constant() == h)
    return;
  constraint->setConstant(h);
  field->setFrameSize({frame().width() - chevron->frame().maxX(), h});
}

void AnnotationChapterCellView::setFrame(NSRect newFrame)
{
  const CGFloat before = frame().width();
  BasicTableCellView::setFrame(newFrame);
  if (newFrame.width() != before)
    updateTitleHeight();
}

void AnnotationChapterCellView::draw(NSRect dirtyRect)
{
  if (auto chevron = disclosureButton())
    chevron->setAccessibilityFrame(accessibilityFrame());
  BasicTableCellView::draw(dirtyRect);
}
