#include "core/mac/controllers/Reader/Search/WorkbookMatchViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/SearchTypeAheadButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"

namespace {
constexpr CGFloat pageLineHeight = 25;
constexpr CGFloat titleMaxLines = 3;
constexpr CGFloat rowWidth = 300;
constexpr CGFloat loadedHeight = 55;
// The ring's width and a point of the row's ground outside it.
constexpr CGFloat focusRingInset = 4;

// The rows fill the list from edge to edge and touch each other, so a ring around the
// outside of a row would lie under its neighbours and past the list's edge: the focused
// row's ring runs just inside its edge instead, and only with full keyboard access.
class InsideFocusButtonCell : public NSButtonCell {
public:
  using NSButtonCell::NSButtonCell;

  void drawFocusRingMask(NSRect withFrame, NSView&) override
  {
    if (!NSApp->isFullKeyboardAccessEnabled())
      return;
    const auto context = NSGraphicsContext::current();
    NSRectFillUsingOperation(withFrame.insetBy(focusRingInset, focusRingInset),
                             context ? context->compositingOperation() : NSCompositingOperation::sourceOver);
  }
  NSRect focusRingMaskBounds(NSRect forBounds, NSView&) override
  {
    return NSApp->isFullKeyboardAccessEnabled() ? forBounds.insetBy(focusRingInset, focusRingInset) : NSZeroRect;
  }
};
} // namespace

WorkbookMatchViewController::WorkbookMatchViewController(const NSCoder& coder) : TypeAheadResultViewController(coder) {}

WorkbookMatchViewController::~WorkbookMatchViewController() = default;

void WorkbookMatchViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, rowWidth, loadedHeight});
  auto inner = make<BasicView>(NSRect{0, 0, rowWidth, loadedHeight});
  auto button = make<SearchTypeAheadButton>(NSRect{0, 0, rowWidth, loadedHeight});
  button->setCell(std::make_shared<InsideFocusButtonCell>());
  button->setBordered(false);
  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(inner);
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  inner->addSubview(button);
  auto buttonHeight = button->heightAnchor().constraintEqualToConstant(loadedHeight);
  NSLayoutConstraint::activate({
      inner->topAnchor().constraintEqualTo(root->topAnchor()),
      inner->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      inner->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      inner->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      button->topAnchor().constraintEqualTo(inner->topAnchor()),
      button->leadingAnchor().constraintEqualTo(inner->leadingAnchor()),
      button->trailingAnchor().constraintEqualTo(inner->trailingAnchor()),
      buttonHeight,
  });
  theView_ = root;
  innerView_ = inner;
  resultsButton_ = button;
  resultsButtonHeightContraint_ = buttonHeight;
  setView(root);
}

void WorkbookMatchViewController::viewDidLoad()
{
  TypeAheadResultViewController::viewDidLoad();
  resultsButton()->setImage(NSImage::imageNamed("type_ahead_toc"));
}

void WorkbookMatchViewController::attach(const std::shared_ptr<BasicView>& parent,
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

void WorkbookMatchViewController::setResult(const TypeAheadResults& result)
{
  loadViewIfNeeded();
  result_ = result;
  const std::string plain = result.topLine.string() + ", " + result.bottomLine.string();
  const CGFloat height = fitHeight();
  const auto button = resultsButton();
  button->setContent(NSImage::imageNamed("type_ahead_toc"), result.topLine, result.bottomLine, height - pageLineHeight);
  button->setupMouseOverBackground(paletteAllOnes(), paletteHoverBackgroundColor());
  button->setToolTip(String::format(NSLocalizedString("Go to %@"), plain));
  button->setAccessibilityLabel(plain);
  subscriptions_.clear();
  bindResultsButton();
}

CGFloat WorkbookMatchViewController::fitHeight()
{
  if (!result_)
    return 0;
  const CGFloat width = theView_->frame().size.width - 2;
  const CGFloat rowHeight = height(result_->topLine, width, titleMaxLines) + pageLineHeight;
  if (const auto constraint = resultsButtonHeightContraint_.get())
    constraint->setConstant(rowHeight);
  if (const auto constraint = heightConstraint_.get())
    constraint->setConstant(rowHeight);
  return rowHeight;
}

void WorkbookMatchViewController::bindResultsButton()
{
  const std::weak_ptr<WorkbookMatchViewController> weakSelf =
      std::static_pointer_cast<WorkbookMatchViewController>(shared_from_this());
  const auto button = resultsButton();
  subscriptions_.push_back(
      button->pressed().sink(weakSelf, [](WorkbookMatchViewController& self) { self.pressed().send(); }));
  button->setOverrideArrowHandling(true);
  subscriptions_.push_back(button->downArrowPressed().sink(weakSelf, [](WorkbookMatchViewController& self) {
    if (const auto window = self.view()->window())
      window->selectKeyViewFollowingView(self.resultsButton());
  }));
  subscriptions_.push_back(button->upArrowPressed().sink(weakSelf, [](WorkbookMatchViewController& self) {
    if (const auto window = self.view()->window())
      window->selectKeyViewPrecedingView(self.resultsButton());
  }));
}
