#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <string>

class BasicButton;
class BasicTextField;
class BasicView;
class FlashcardPanelCoordinator;
class FlashcardsNullViewController;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSStoryboard;
class ProgressIndicatorViewController;
class SingleStringViewController;
class TintedImageButton;

// The workbook's flashcards tab: a header with the back chevron, the title, "Study" and
// the add button; the last-synced line; the progress indicator; and a content area that
// holds one view at a time (the panel's deck or card list, the empty state, or the
// message that flashcards are unavailable). It keeps no flashcard data: every press goes
// to its panel coordinator. Main thread.
class WorkbookFlashcardsViewController : public NSViewController {
public:
  explicit WorkbookFlashcardsViewController(const NSCoder& coder);
  ~WorkbookFlashcardsViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void bindInputs();
  virtual void populate(const std::shared_ptr<FlashcardPanelCoordinator>& flashcardPanelCoordinator);
  virtual void setDecksMode();
  virtual void setCardsMode();
  virtual void setHeader(const std::string& title, bool showBackButton, bool showStudyButton);
  virtual void setLastSynced(const std::string& text);
  virtual void showNullView();
  virtual void showUnavailable();
  virtual void showContent(const std::shared_ptr<NSView>& view);
  // The add button takes the keyboard focus 1.0 s later, when the tab is in a window.
  virtual void focusHeaderButtonAfterDelay();

  NSStoryboard& commonStoryboard();
  NSStoryboard& flashcardsStoryboard();
  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();
  const std::shared_ptr<FlashcardsNullViewController>& flashcardsNullVC();
  const std::shared_ptr<SingleStringViewController>& singleStringVC();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> headerView() const { return headerView_.get(); }
  std::shared_ptr<TintedImageButton> backButton() const { return backButton_.get(); }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> headerLabelLeadingConstraint() const { return headerLabelLeadingConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> headerLabelTrailingConstraint() const
  {
    return headerLabelTrailingConstraint_.get();
  }
  std::shared_ptr<BasicButton> studyButton() const { return studyButton_.get(); }
  std::shared_ptr<BasicButton> headerButton() const { return headerButton_.get(); }
  std::shared_ptr<BasicTextField> lastSyncLabel() const { return lastSyncLabel_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  std::shared_ptr<FlashcardPanelCoordinator> flashcardPanelCoordinator() const
  {
    return flashcardPanelCoordinator_.lock();
  }
  bool isShowingCards() const { return isShowingCards_; }

private:
  void replaceContent(const std::shared_ptr<NSView>& view);
  void setupStudyButton();
  void showTitle(const std::string& title, bool truncating);

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> headerView_;
  weak<TintedImageButton> backButton_;
  weak<BasicTextField> headerLabel_;
  weak<NSLayoutConstraint> headerLabelLeadingConstraint_;
  weak<NSLayoutConstraint> headerLabelTrailingConstraint_;
  weak<BasicButton> studyButton_;
  weak<BasicButton> headerButton_;
  weak<BasicTextField> lastSyncLabel_;
  weak<BasicView> contentView_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  std::weak_ptr<FlashcardPanelCoordinator> flashcardPanelCoordinator_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenterStyle_;
  std::shared_ptr<NSMutableParagraphStyle> truncatingParagraphStyle_;
  bool isShowingCards_ = false;
  Cancellables subscriptions_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NSStoryboard> flashcardsStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::shared_ptr<FlashcardsNullViewController> flashcardsNullVC_;
  std::shared_ptr<SingleStringViewController> singleStringVC_;
};
