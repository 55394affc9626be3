#include "core/mac/ui/controllers/SingleButtonViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"

void SingleButtonViewController::loadView()
{
  auto row = make<BasicView>(NSCoder{});
  row->setFrame({0, 0, 193, 30});
  auto button = make<ButtonWithImageSpace>(NSCoder{});
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  row->addSubview(button);
  auto height = button->heightAnchor().constraintEqualToConstant(30);
  // The width is a least one: a row set narrower than its title and image still shows them.
  auto width = button->widthAnchor().constraintGreaterThanOrEqualToConstant(161);
  // Yet it grows no further than the menu: a longer title (a long deck name) ends in an
  // ellipsis inside the row, with the whole title in its tool tip, instead of running
  // past the menu's edge, where it would be cut off unseen.
  auto withinRow = button->trailingAnchor().constraintLessThanOrEqualTo(row->trailingAnchor(), -16);
  withinRow->setPriority(NSLayoutPriorityRequired - 1);
  // A menu wider than its rows' buttons stretches each row: the button keeps to the
  // row's middle, so that its keyboard ring stands as far from both of the menu's edges.
  auto middle = button->centerXAnchor().constraintEqualTo(row->centerXAnchor());
  middle->setPriority(NSLayoutPriorityDefaultHigh);
  NSLayoutConstraint::activate({height, width, withinRow,
                                button->leadingAnchor().constraintGreaterThanOrEqualTo(row->leadingAnchor(), 16), middle,
                                button->centerYAnchor().constraintEqualTo(row->centerYAnchor()),
                                row->heightAnchor().constraintEqualTo(button->heightAnchor())});
  setView(row);
  theView_ = row;
  theButton_ = button;
  theButtonHeightConstraint_ = height;
  theButtonWidthConstraint_ = width;
}

void SingleButtonViewController::configure(const std::string& title, const std::optional<std::string>& toolTip,
                                           const std::shared_ptr<NSImage>& image,
                                           const std::shared_ptr<NSColor>& textColor, CGFloat horizontalBorder,
                                           const std::shared_ptr<NSColor>& mouseOverTextColor,
                                           const std::shared_ptr<NSFont>& font, std::any actionContext,
                                           std::optional<NSSize> size, ActionMethod action,
                                           std::function<void()> focusAction)
{
  assertMainThread("SingleButtonViewController.configure");
  if (size) {
    theButtonHeightConstraint()->setConstant(size->height);
    theButtonWidthConstraint()->setConstant(size->width - 32);
  } else {
    theButtonHeightConstraint()->setConstant(30);
    theButtonWidthConstraint()->setConstant(161);
  }
  theView_->setBorderColor(paletteAllOnes());
  theView_->setBackgroundColor(paletteAllOnes());
  auto button = theButton();
  ButtonWithImageSpace::Setup setup;
  setup.title = title;
  setup.textColor = textColor;
  setup.mouseOverTextColor = mouseOverTextColor;
  setup.font = font;
  setup.toolTip = toolTip ? toolTip : std::optional<std::string>(title);
  setup.maxRows = 1;
  setup.imageSpacing = 12;
  setup.horizontalBorder = horizontalBorder;
  setup.backgroundColor = paletteAllOnes();
  setup.mouseOverBackgroundColor = paletteHoverBackgroundColor();
  setup.centered = false;
  setup.trailing = false;
  setup.imageHugsTitle = true;
  setup.image = image;
  setup.imageColor = textColor;
  setup.mouseOverImageColor = mouseOverTextColor;
  setup.circleOnMouseOver = false;
  setup.isBigButton = false;
  button->setup(setup);
  button->setImagePosition(image ? NSCellImagePosition::imageLeading : NSCellImagePosition::noImage);
  button->setEnabled(true);
  actionMethod_ = std::move(action);
  actionContext_ = std::move(actionContext);
  focusMethod_ = std::move(focusAction);
  theView_->addOwnTrackingArea();
  bindEvents();
}

void SingleButtonViewController::bindEvents()
{
  subscriptions_.clear();
  std::weak_ptr<SingleButtonViewController> weakSelf =
      std::static_pointer_cast<SingleButtonViewController>(shared_from_this());
  auto button = theButton();
  // A queued press keeps the row until it has run, so that the action runs even when
  // the menu dismisses the row meanwhile.
  auto press = [](SingleButtonViewController& self) {
    auto strong = std::static_pointer_cast<SingleButtonViewController>(self.shared_from_this());
    DispatchQueue::main().async([strong] { strong->performAction(); });
  };
  subscriptions_.push_back(button->pressed().sink(weakSelf, press));
  subscriptions_.push_back(theView_->pressed().sink(weakSelf, press));
  subscriptions_.push_back(button->focusChange().sink(weakSelf, [](SingleButtonViewController& self, bool gained) {
    if (gained && self.focusMethod_)
      self.focusMethod_();
  }));
  theView_->setOverrideArrowHandling(true);
  auto selectAfter = [](const std::shared_ptr<NSView>& view, bool following) {
    if (auto window = view ? view->window() : nullptr) {
      if (following)
        window->selectKeyViewFollowingView(view);
      else
        window->selectKeyViewPrecedingView(view);
    }
  };
  subscriptions_.push_back(theView_->downArrowPressed().sink(
      weakSelf, [selectAfter](SingleButtonViewController& self) { selectAfter(self.theView_, true); }));
  subscriptions_.push_back(theView_->upArrowPressed().sink(
      weakSelf, [selectAfter](SingleButtonViewController& self) { selectAfter(self.theView_, false); }));
  button->setOverrideArrowHandling(true);
  subscriptions_.push_back(button->downArrowPressed().sink(
      weakSelf, [selectAfter](SingleButtonViewController& self) { selectAfter(self.theButton(), true); }));
  subscriptions_.push_back(button->upArrowPressed().sink(
      weakSelf, [selectAfter](SingleButtonViewController& self) { selectAfter(self.theButton(), false); }));
}

void SingleButtonViewController::performAction()
{
  if (actionMethod_)
    actionMethod_(actionContext_);
}

void SingleButtonViewController::focusButton()
{
  auto window = view()->window();
  if (!window)
    return;
  window->makeKeyWindow();
  window->makeFirstResponder(theButton());
  window->selectKeyViewFollowingView(theView_);
}
