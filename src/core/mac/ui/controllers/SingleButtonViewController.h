#pragma once

#include "core/mac/ui/controllers/TakeFocusProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class BasicView;
class ButtonWithImageSpace;
class NSColor;
class NSFont;
class NSImage;
class NSLayoutConstraint;

// The general row of a popup menu: a title with an optional leading image. A press on
// the button or anywhere on the row runs the action with the row's context on the next
// turn of the main queue; gaining keyboard focus runs the focus action; the up and
// down arrows move the focus to the row before or after.
class SingleButtonViewController : public NSViewController, public TakeFocusProtocol {
public:
  using ActionMethod = std::function<void(const std::any& context)>;

  explicit SingleButtonViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;

  virtual void bindEvents();
  // Without a size the button is 161 × 30; with one, as high and 32 points narrower.
  // Without a tool tip the title is the tool tip. May be called again: it resets the
  // button and the row's tracking area and rebinds the events.
  virtual void configure(const std::string& title, const std::optional<std::string>& toolTip,
                         const std::shared_ptr<NSImage>& image, const std::shared_ptr<NSColor>& textColor,
                         CGFloat horizontalBorder, const std::shared_ptr<NSColor>& mouseOverTextColor,
                         const std::shared_ptr<NSFont>& font, std::any actionContext = {},
                         std::optional<NSSize> size = std::nullopt, ActionMethod action = nullptr,
                         std::function<void()> focusAction = nullptr);
  // Makes the window key and the button its first responder, then selects the key
  // view after the row. Nothing without a window.
  void focusButton() override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<ButtonWithImageSpace> theButton() const { return theButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> theButtonHeightConstraint() const { return theButtonHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> theButtonWidthConstraint() const { return theButtonWidthConstraint_.get(); }
  const ActionMethod& actionMethod() const { return actionMethod_; }
  const std::function<void()>& focusMethod() const { return focusMethod_; }
  const std::any& actionContext() const { return actionContext_; }

private:
  void performAction();

  std::shared_ptr<BasicView> theView_;
  weak<ButtonWithImageSpace> theButton_;
  weak<NSLayoutConstraint> theButtonHeightConstraint_;
  weak<NSLayoutConstraint> theButtonWidthConstraint_;
  ActionMethod actionMethod_;
  std::function<void()> focusMethod_;
  std::any actionContext_;
  Cancellables subscriptions_;
};
