#pragma once

#include "core/mac/controllers/Reader/Margin/GutterCardsViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class AskwynCoordinator;
class BasicButton;
class BasicView;

// The margin's card of one question set. An early form: a plain card with its
// view-in-panel button, which calls the action with its set; the status line, texts
// and look come with the study questions.
class AskwynGutterItemViewController : public GutterCardsViewController {
public:
  using ActionMethod = std::function<void(std::optional<JQAskwynEnrichmentToken>)>;
  using FocusMethod = std::function<void()>;

  explicit AskwynGutterItemViewController(const NSCoder& coder);

  void loadView() override;

  virtual void configure(const std::shared_ptr<AskwynCoordinator>& delegate, JQAskwynEnrichmentToken token,
                         ActionMethod actionMethod, FocusMethod focusMethod);
  // Refreshes the card from its set and answers its action text.
  virtual std::string update(JQAskwynEnrichmentToken token);

  CGFloat resizeToWidth(CGFloat width) override;
  std::shared_ptr<NSView> focusView() override;

  std::shared_ptr<BasicButton> viewInPanelButton() const { return viewInPanelButton_.get(); }
  std::optional<JQAskwynEnrichmentToken> token() const { return token_; }

  // Owned by a margin button; set and cleared by the margin's pool.
  bool inUse = false;

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicButton> viewInPanelButton_;
  std::weak_ptr<AskwynCoordinator> delegate_;
  std::optional<JQAskwynEnrichmentToken> token_;
  ActionMethod actionMethod_;
  FocusMethod focusMethod_;
  Cancellables subscriptions_;
};
