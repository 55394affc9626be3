#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class AskwynCoordinator;
class BasicButton;
class BasicView;

// The margin's one-time help card of the study questions. An early form: a card with
// its close button, sized for a width; its texts come with the study questions.
class AskwynGutterCardViewController : public NSViewController {
public:
  explicit AskwynGutterCardViewController(const NSCoder& coder);

  void loadView() override;

  virtual void configure(const std::shared_ptr<AskwynCoordinator>& coordinator);
  // Sizes the card for the width; the view's height follows.
  virtual void layout(CGFloat forWidth);

  std::shared_ptr<BasicButton> closeButton() const { return closeButton_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicButton> closeButton_;
  std::weak_ptr<AskwynCoordinator> coordinator_;
};
