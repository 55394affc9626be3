#pragma once

#include "core/mac/controllers/Reader/Margin/GutterCardsViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class AskwynCoordinator;
class BasicBox;
class BasicButton;
class BasicTextField;
class BasicView;
class NSFont;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSShadow;

// The expanded margin's card of one question set: a status line, the status and the
// action button. A click on the card or its button opens the set in the panel. The
// margin pools the cards and gives each its set and callbacks. Scene
// "AskwynGutterItemViewController" of "Askwyn"; main thread only.
class AskwynGutterItemViewController : public GutterCardsViewController {
public:
  using ActionMethod = std::function<void(std::optional<JQAskwynEnrichmentToken>)>;
  using FocusMethod = std::function<void()>;

  static constexpr CGFloat buttonTopWithStatus = 39;
  static constexpr CGFloat buttonTopWithoutStatus = 20;

  explicit AskwynGutterItemViewController(const NSCoder& coder);
  ~AskwynGutterItemViewController() override;

  void loadView() override;

  virtual void bindEvents();
  virtual void configure(const std::shared_ptr<AskwynCoordinator>& delegate, JQAskwynEnrichmentToken token,
                         ActionMethod actionMethod, FocusMethod focusMethod);
  // Refreshes texts, colour and spoken labels for the set and answers its action title.
  virtual std::string update(JQAskwynEnrichmentToken token);

  CGFloat resizeToWidth(CGFloat width) override;
  std::shared_ptr<NSView> focusView() override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicBox> colorLine() const { return colorLine_.get(); }
  std::shared_ptr<BasicTextField> statusLabel() const { return statusLabel_.get(); }
  std::shared_ptr<BasicView> enrichmentTextView() const { return enrichmentTextView_.get(); }
  std::shared_ptr<BasicTextField> enrichmentTextField() const { return enrichmentTextField_.get(); }
  std::shared_ptr<BasicButton> viewInPanelButton() const { return viewInPanelButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> viewInPanelTopConstraint() const { return viewInPanelTopConstraint_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  const std::shared_ptr<NSShadow>& normalDropShadow() const { return normalDropShadow_; }
  const std::shared_ptr<NSShadow>& hoverDropShadow() const { return hoverDropShadow_; }
  std::optional<JQAskwynEnrichmentToken> token() const { return token_; }

  // Pool flag of the margin.
  bool inUse = false;

private:
  std::weak_ptr<AskwynGutterItemViewController> weakSelf();

  std::shared_ptr<BasicView> theView_;
  weak<BasicBox> colorLine_;
  weak<BasicTextField> statusLabel_;
  weak<BasicView> enrichmentTextView_;
  weak<BasicTextField> enrichmentTextField_;
  weak<BasicButton> viewInPanelButton_;
  weak<NSLayoutConstraint> viewInPanelTopConstraint_;
  weak<BasicView> contentView_;
  ActionMethod actionMethod_;
  FocusMethod focusMethod_;
  std::shared_ptr<NSShadow> normalDropShadow_;
  std::shared_ptr<NSShadow> hoverDropShadow_;
  std::shared_ptr<NSMutableParagraphStyle> wrappingParagraphStyle_;
  std::optional<JQAskwynEnrichmentToken> token_;
  std::weak_ptr<AskwynCoordinator> delegate_;
  std::shared_ptr<NSFont> progressFont_;
  Cancellables subscriptions_;
};
