#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>

class BasicButton;
class BasicImageView;
class BasicView;
class HighlightersCoordinator;
class JQHighlighter;
class NSTextField;

// Asks before a highlighter goes with all of its highlights and notes. Main thread.
class RemoveHighlighterViewController : public NSViewController {
public:
  explicit RemoveHighlighterViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;
  void populate(const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator);
  void configure(const std::shared_ptr<JQHighlighter>& highlighter);

  std::shared_ptr<BasicButton> deleteButton() const { return deleteButton_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<BasicImageView> imageView() const { return imageView_.get(); }
  std::shared_ptr<NSTextField> highlighterTitle() const { return highlighterTitle_.get(); }
  std::shared_ptr<NSTextField> confirmationText() const { return confirmationText_.get(); }
  const std::shared_ptr<JQHighlighter>& highlighter() const { return highlighter_; }

private:
  void bindButtons();

  std::shared_ptr<BasicView> theView_;
  weak<BasicButton> deleteButton_;
  weak<BasicImageView> imageView_;
  weak<NSTextField> highlighterTitle_;
  weak<NSTextField> confirmationText_;
  weak<BasicButton> cancelButton_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::shared_ptr<JQHighlighter> highlighter_;
  Cancellables subscriptions_;
};
