#pragma once

#include "core/mac/controllers/Reader/Askwyn/AskwynAAPopoverViewController.h"
#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"

#include <optional>

class AskwynCoordinator;

// The popover over the first nudge on the device: answer questions from the nudge or
// the margin icon, and "Try it Out!" opens the nudge's set. Scene
// "AskwynTooltipViewController" of "Askwyn".
class AskwynTooltipViewController : public AskwynPowerFeaturePopoverViewController {
public:
  explicit AskwynTooltipViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  virtual void bindActions();
  virtual void show(const std::shared_ptr<NSView>& at, const std::shared_ptr<AskwynCoordinator>& delegate,
                    std::optional<JQAskwynEnrichmentToken> token);

  std::shared_ptr<BasicButton> closeButton() const { return closeButton_.get(); }
  std::shared_ptr<BasicButton> tryItButton() const { return tryItButton_.get(); }
  const std::optional<JQAskwynEnrichmentToken>& token() const { return token_; }

private:
  std::string descriptionText() const override;
  void styleCloseButton() override;

  weak<BasicButton> closeButton_;
  weak<BasicButton> tryItButton_;
  std::weak_ptr<AskwynCoordinator> askwynCoordinatorDelegate_;
  std::optional<JQAskwynEnrichmentToken> token_;
};
