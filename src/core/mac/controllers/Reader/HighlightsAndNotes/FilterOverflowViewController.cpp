#include "core/mac/controllers/Reader/HighlightsAndNotes/FilterOverflowViewController.h"

#include "core/mac/controllers/Reader/HighlighterSwatch.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/FiltersViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/HighlighterButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/JQHighlighter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat swatchSide = FilterOverflowViewController::buttonSize + 2;
constexpr CGFloat step = FilterOverflowViewController::buttonSize + FilterOverflowViewController::buttonSpacing;
constexpr CGFloat textHeight = 16;

} // namespace

FilterOverflowViewController::FilterOverflowViewController(const NSCoder& coder) : NSViewController(coder) {}

FilterOverflowViewController::~FilterOverflowViewController() = default;

void FilterOverflowViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, maxWidth, 52});
  auto text = make<BasicTextField>(NSRect{0, 0, maxWidth - 16, textHeight});
  text->setEditable(false);
  text->setSelectable(false);
  text->setBordered(false);
  text->setBezeled(false);
  text->setDrawsBackground(false);
  text->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  text->setFont(systemFont11());
  text->setTextColor(paletteBrightText());
  text->setAcceptsFirst(false);
  auto scroll = make<NSScrollView>(NSRect{0, 0, maxWidth, swatchSide});
  auto grid = make<BasicView>(NSRect{0, 0, maxWidth, swatchSide});
  scroll->setDocumentView(grid);
  scroll->setHasVerticalScroller(true);
  for (const std::shared_ptr<NSView>& view : std::vector<std::shared_ptr<NSView>>{text, scroll}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  auto width = scroll->widthAnchor().constraintEqualToConstant(maxWidth);
  auto height = scroll->heightAnchor().constraintEqualToConstant(swatchSide);
  NSLayoutConstraint::activate({
      text->topAnchor().constraintEqualTo(root->topAnchor()),
      text->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 8),
      text->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -8),
      text->heightAnchor().constraintEqualToConstant(textHeight),
      scroll->topAnchor().constraintEqualTo(text->bottomAnchor()),
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 8),
      width,
      height,
  });
  theView_ = root;
  selectedHighlightTextField_ = text;
  highlightersScrollView_ = scroll;
  highlightersView_ = grid;
  scrollViewWidthConstraint_ = width;
  scrollViewHeightConstraint_ = height;
  setView(root);
}

void FilterOverflowViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  auto root = theView();
  root->setBackgroundColor(paletteDefaultBackground());
  root->setCornerRadius(10);
  root->setBorderWidth(1);
  root->setBorderColor(paletteDefaultBackground());
  root->setShadow(std::make_shared<NSShadow>());
  root->setShadowOpacity(0.8f);
  root->setShadowColor(paletteDropShadowStyle10Percent());
  root->setShadowOffset({2, 2});
  root->setShadowRadius(6);
  highlightersView()->setBackgroundColor(NSColor::clear());
  auto scroll = highlightersScrollView();
  scroll->setAccessibilityLabel(NSLocalizedString("Highlighters"));
  scroll->setBackgroundColor(paletteDefaultBackground());
}

NSSize FilterOverflowViewController::configure(const std::vector<std::shared_ptr<JQHighlighter>>& highlighters,
                                               std::size_t startIndex, const std::shared_ptr<JQHighlighter>& selected,
                                               const std::shared_ptr<FiltersViewController>& filtersViewController,
                                               const std::string& text)
{
  assertMainThread("FilterOverflowViewController.configure");
  loadViewIfNeeded();
  highlighters_ = highlighters;
  filtersViewController_ = filtersViewController;
  selectedHighlightTextField()->setStringValue(text);
  return buildHighlighterButtons(std::min(startIndex, highlighters_.size()), selected);
}

NSSize FilterOverflowViewController::buildHighlighterButtons(std::size_t startIndex,
                                                             const std::shared_ptr<JQHighlighter>& selected)
{
  for (const auto& button : highlightButtons_)
    button->removeFromSuperview();
  highlightButtons_.clear();
  subscriptions_.clear();

  const std::size_t n = highlighters_.size() - startIndex;
  int rows = 1;
  CGFloat x = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (buttonSize + x > maxWidth) {
      ++rows;
      x = 0;
    }
    x += step;
  }
  const int visibleRows = rows < 4 ? rows : 3;
  auto scroll = highlightersScrollView();
  scroll->setAutohidesScrollers(rows <= 3);
  const CGFloat width =
      rows == 1 ? std::min(maxWidth, CGFloat(n) * buttonSize + CGFloat(n > 0 ? n - 1 : 0) * buttonSpacing + 16)
                : maxWidth;
  const CGFloat visibleHeight = visibleRows * buttonSize + (visibleRows - 1) * buttonSpacing + 2;
  // The popup grows past the grid's width where its text would be cut: the filter
  // text, or the label of a listed swatch under the pointer, up to the widest popup.
  const CGFloat popupWidth = std::max(width, std::min(maxWidth, widestText(startIndex) + 16));
  const CGFloat contentHeight = rows * buttonSize + (rows - 1) * buttonSpacing + 2;

  auto grid = highlightersView();
  grid->setFrameSize({maxWidth, std::max(contentHeight, swatchSide)});
  CGFloat y = (rows - 1) * step;
  x = 0;
  for (std::size_t i = startIndex; i < highlighters_.size(); ++i) {
    if (buttonSize + x > maxWidth) {
      x = 0;
      y -= step;
    }
    const auto& highlighter = highlighters_[i];
    const bool isSelected = selected && *selected == *highlighter;
    highlightButtons_.push_back(makeHighlighterButton(highlighter, isSelected, {x, y, swatchSide, swatchSide}));
    x += step;
  }
  grid->scroll({0, contentHeight});
  scrollViewWidthConstraint()->setConstant(width);
  scrollViewHeightConstraint()->setConstant(visibleHeight);
  // The popup's window takes the view's size.
  theView()->setFrameSize({popupWidth, visibleHeight + 16});
  return {popupWidth, visibleHeight + 16};
}

CGFloat FilterOverflowViewController::widestText(std::size_t startIndex) const
{
  const auto field = selectedHighlightTextField();
  const auto widthOf = [&](const std::string& text) {
    // The field pads its text by two points at each side.
    return std::ceil(NSAttributedString(text, {{NSAttributedString::Key::font, field->font()}}).size().width) + 4;
  };
  CGFloat widest = widthOf(field->stringValue());
  for (std::size_t i = startIndex; i < highlighters_.size(); ++i)
    widest = std::max(widest, widthOf(highlighters_[i]->getLabel()));
  return widest;
}

std::shared_ptr<HighlighterButton> FilterOverflowViewController::makeHighlighterButton(
    const std::shared_ptr<JQHighlighter>& highlighter, bool selected, NSRect frame)
{
  auto button = make<HighlighterButton>(frame);
  button->setBordered(false);
  button->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  button->setBackgroundColor(NSColor::clear());
  button->setHighlighter(highlighter);
  std::weak_ptr<FilterOverflowViewController> weak =
      std::static_pointer_cast<FilterOverflowViewController>(shared_from_this());
  std::weak_ptr<HighlighterButton> weakButton = button;
  using Self = FilterOverflowViewController;
  subscriptions_.push_back(button->enteredTrackingArea().sink(weak, [weakButton](Self& self) {
    if (auto shown = weakButton.lock())
      self.enteredTrackingArea.send(shown);
  }));
  subscriptions_.push_back(button->leftTrackingArea().sink(weak, [weakButton](Self& self, NSPoint) {
    if (auto shown = weakButton.lock())
      self.leftTrackingArea.send(shown);
  }));
  subscriptions_.push_back(button->pressed().sink(weak, [weakButton](Self& self) {
    if (auto pressed = weakButton.lock())
      self.highlightSelected(pressed);
  }));
  button->trackMouseForDelegate();
  const auto label = String::format(NSLocalizedString("Show only the “%@” highlights"), highlighter->getLabel());
  button->setToolTip(label);
  button->setAccessibilityLabel(label);
  button->setAccessibilityHelp(std::nullopt);
  highlightersView()->addSubview(button);
  button->setImage(highlighterFilterSwatchImage(*highlighter, selected, swatchSide));
  return button;
}

void FilterOverflowViewController::highlightSelected(const std::shared_ptr<NSObject>& sender)
{
  assertMainThread("FilterOverflowViewController.highlightSelected");
  auto button = std::dynamic_pointer_cast<HighlighterButton>(sender);
  if (!button || !button->highlighter())
    return;
  if (auto bar = filtersViewController_.lock())
    bar->selectHighlighter(button->highlighter());
  if (auto popup = popupDelegate_.lock())
    popup->dismissPopup();
}
