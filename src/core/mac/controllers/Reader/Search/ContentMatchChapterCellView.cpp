#include "core/mac/controllers/Reader/Search/ContentMatchChapterCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/ui/views/Placed.h"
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
constexpr CGFloat resultsWidth = 74;
constexpr CGFloat titleMargin = 14;

} // namespace

ContentMatchChapterCellView::ContentMatchChapterCellView(NSRect frame) : BasicTableCellView(frame) {}

ContentMatchChapterCellView::ContentMatchChapterCellView(const NSCoder& coder) : BasicTableCellView(coder) {}

void ContentMatchChapterCellView::placeViews(ContentMatchChapterCellView& cell)
{
  auto root = make<BasicView>(NSRect{0, 0, 340, 45});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell.addSubview(root);
  addFullViewConstraints(root, std::static_pointer_cast<NSView>(cell.shared_from_this()));
  auto chevron = placed(root, make<DisclosureButton>(NSRect{chevronLeading, 10, chevronSize, chevronSize}));
  auto title = placed(root, NSTextField::wrappingLabelWithString(""));
  auto results = placed(root, make<BasicTextField>(NSRect{0, 0, resultsWidth, 17}));
  results->setBordered(false);
  results->setBezeled(false);
  results->setSelectable(false);
  results->setDrawsBackground(false);
  results->setEditable(false);
  auto line = placed(root, make<BasicBox>(NSRect{0, 44, 340, 1}));
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(45 - 2 * titleMargin);
  // The row's frame follows the title; in between the two may differ.
  auto bottomPin = root->bottomAnchor().constraintEqualTo(title->bottomAnchor(), titleMargin);
  bottomPin->setPriority(NSLayoutPriorityDefaultHigh);
  auto titleTrailing = root->trailingAnchor().constraintEqualTo(title->trailingAnchor(), resultsWidth + 16);
  NSLayoutConstraint::activate({
      chevron->leadingAnchor().constraintEqualTo(root->leadingAnchor(), chevronLeading),
      chevron->centerYAnchor().constraintEqualTo(title->centerYAnchor()),
      chevron->widthAnchor().constraintEqualToConstant(chevronSize),
      chevron->heightAnchor().constraintEqualToConstant(chevronSize),
      title->leadingAnchor().constraintEqualTo(chevron->trailingAnchor(), 4),
      title->topAnchor().constraintEqualTo(root->topAnchor(), titleMargin),
      bottomPin,
      titleHeight,
      titleTrailing,
      root->trailingAnchor().constraintEqualTo(results->trailingAnchor(), 12),
      results->centerYAnchor().constraintEqualTo(title->centerYAnchor()),
      results->widthAnchor().constraintEqualToConstant(resultsWidth),
      line->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      line->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      line->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      line->heightAnchor().constraintEqualToConstant(1),
  });
  line->setBorderColor(paletteHexDADADA());
  line->setBoxType(NSBoxType::custom);
  cell.theView_ = root;
  cell.disclosureButton_ = chevron;
  cell.titleTextField_ = title;
  cell.titleTextHeightConstraint_ = titleHeight;
  cell.titleTextFieldTrailingConstraint_ = titleTrailing;
  cell.resultsLabel_ = results;
  cell.bottomLine_ = line;
}

std::shared_ptr<ContentMatchChapterCellView> ContentMatchChapterCellView::makeWithViews()
{
  auto cell = make<ContentMatchChapterCellView>(NSRect{0, 0, 340, 45});
  placeViews(*cell);
  return cell;
}

std::shared_ptr<FigureMatchChapterCellView> FigureMatchChapterCellView::makeWithViews()
{
  auto cell = make<FigureMatchChapterCellView>(NSRect{0, 0, 340, 45});
  placeViews(*cell);
  return cell;
}

void ContentMatchChapterCellView::configure(const std::string& title, const std::string& resultsText,
                                            std::optional<bool> expanded, Callback toggleExpandedMethod,
                                            Callback tabMethod, Callback backtabMethod, Callback upArrowMethod,
                                            Callback downArrowMethod, Callback resizedMethod)
{
  assertMainThread("ContentMatchChapterCellView.configure");
  toggleExpandedMethod_ = std::move(toggleExpandedMethod);
  tabMethod_ = std::move(tabMethod);
  backtabMethod_ = std::move(backtabMethod);
  upArrowMethod_ = std::move(upArrowMethod);
  downArrowMethod_ = std::move(downArrowMethod);
  resizedMethod_ = std::move(resizedMethod);
  titleText_ = title;
  subscriptions_.clear();

  setBackgroundColor(paletteAllOnes());
  auto chevron = disclosureButton();
  chevron->setupAnimation();
  chevron->rebuildImages();
  theView()->setBackgroundColor(paletteAllOnes());

  auto natural = std::make_shared<NSMutableParagraphStyle>();
  natural->setAlignment(NSTextAlignment::natural);
  natural->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  auto field = titleTextField();
  field->setAttributedStringValue(NSAttributedString(title, {{NSAttributedString::Key::paragraphStyle, natural},
                                                             {NSAttributedString::Key::font, boldSystemFont13()},
                                                             {NSAttributedString::Key::foregroundColor,
                                                              paletteBrighterText()}}));
  auto right = std::make_shared<NSMutableParagraphStyle>();
  right->setAlignment(NSTextAlignment::right);
  auto results = resultsLabel();
  results->setAttributedStringValue(NSAttributedString(resultsText, {{NSAttributedString::Key::paragraphStyle, right},
                                                                     {NSAttributedString::Key::font, systemFont12()},
                                                                     {NSAttributedString::Key::foregroundColor,
                                                                      paletteLightText()}}));
  field->setAccessibilityRole("");
  results->setAccessibilityRole("");

  if (!expanded) {
    setItemResponders(std::vector<std::shared_ptr<NSView>>{});
    chevron->setHidden(true);
  } else {
    chevron->setState(*expanded ? NSControlStateValue::on : NSControlStateValue::off);
    chevron->setAngle(*expanded ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
    chevron->setHidden(false);
    setItemResponders(std::vector<std::shared_ptr<NSView>>{chevron});
    std::weak_ptr<ContentMatchChapterCellView> weakSelf =
        std::static_pointer_cast<ContentMatchChapterCellView>(shared_from_this());
    subscriptions_.push_back(Observable<void>::merge(chevron->pressed(), theView()->pressed(), pressed())
                                 .sink(weakSelf, [](ContentMatchChapterCellView& self) {
                                   if (self.toggleExpandedMethod_)
                                     self.toggleExpandedMethod_();
                                   self.updateDisclosureAccessibility();
                                 }));
    updateDisclosureAccessibility();
  }
  layoutTitle();
  chevron->trackMouseForDelegate();
  bindTrackingAndKeys();
}

void ContentMatchChapterCellView::bindTrackingAndKeys()
{
  std::weak_ptr<ContentMatchChapterCellView> weakSelf =
      std::static_pointer_cast<ContentMatchChapterCellView>(shared_from_this());
  using Self = ContentMatchChapterCellView;
  auto chevron = disclosureButton();
  auto root = theView();
  const auto showHover = [](Self& self, bool hovered) {
    auto button = self.disclosureButton();
    const bool on = button->state() == NSControlStateValue::on;
    button->setImage(
        button->imageForAngle(hovered, on ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle));
    button->setNeedsDisplay(true);
  };
  subscriptions_.push_back(
      chevron->enteredTrackingArea().sink(weakSelf, [showHover](Self& self) { showHover(self, true); }));
  subscriptions_.push_back(
      chevron->leftTrackingArea().sink(weakSelf, [showHover](Self& self, NSPoint) { showHover(self, false); }));
  root->setOverrideTabHandling(true);
  root->setOverrideArrowHandling(true);
  const auto call = [](const Callback& callback) {
    if (callback)
      callback();
  };
  subscriptions_.push_back(root->tabPressed().sink(weakSelf, [call](Self& self) { call(self.tabMethod_); }));
  subscriptions_.push_back(root->backTabPressed().sink(weakSelf, [call](Self& self) { call(self.backtabMethod_); }));
  subscriptions_.push_back(
      root->upArrowPressed().sink(weakSelf, [call](Self& self, bool) { call(self.upArrowMethod_); }));
  subscriptions_.push_back(
      root->downArrowPressed().sink(weakSelf, [call](Self& self, bool) { call(self.downArrowMethod_); }));
}

void ContentMatchChapterCellView::updateDisclosureAccessibility()
{
  auto chevron = disclosureButton();
  const bool on = chevron->state() == NSControlStateValue::on;
  chevron->setToolTip(String::format(
      NSLocalizedString(on ? "%@, Expanded, click to collapse" : "%@, Collapsed, click to expand"), titleText_));
  chevron->setAccessibilityLabel(titleText_);
  chevron->setAccessibilityValue(on ? 1 : 0);
}

void ContentMatchChapterCellView::setDisclosureState(bool expanded)
{
  auto chevron = disclosureButton();
  if (!chevron || chevron->isHidden())
    return;
  chevron->setState(expanded ? NSControlStateValue::on : NSControlStateValue::off);
  chevron->setAngle(expanded ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
  updateDisclosureAccessibility();
}

void ContentMatchChapterCellView::layoutTitle()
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
  if (resizedMethod_)
    resizedMethod_();
}

void ContentMatchChapterCellView::setFrame(NSRect newFrame)
{
  const CGFloat before = frame().width();
  BasicTableCellView::setFrame(newFrame);
  if (newFrame.width() == before)
    return;
  if (adjustOnFirstDraw_) {
    adjustOnFirstDraw_ = false;
    if (auto field = titleTextField())
      field->setFrameSize({newFrame.width() - disclosureButton()->frame().maxX() -
                               titleTextFieldTrailingConstraint()->constant(),
                           titleTextHeightConstraint()->constant()});
  }
  layoutTitle();
}

void ContentMatchChapterCellView::draw(NSRect dirtyRect)
{
  if (auto chevron = disclosureButton())
    chevron->setAccessibilityFrame(accessibilityFrame());
  BasicTableCellView::draw(dirtyRect);
}
