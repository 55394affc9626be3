#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>
#include <string>
#include <vector>

class AskwynCoordinator;
class BookPanelsCoordinator;
class BookViewModel;
class DisclosureButton;
class HighlightItem;
class HighlightersCoordinator;
class JQContentPointOfInterestSet;
class NSLayoutConstraint;
class SplitviewViewController;
class ViewerBookViewController;

// The margin beside the page. This early form has the margin's view and disclosure
// button and takes the split view's requests, each noted in `calls`, until the
// margin's cards and notes are built.
class GutterViewController : public NSViewController {
public:
  explicit GutterViewController(const NSCoder& coder);
  ~GutterViewController() override;

  void loadView() override;

  virtual void populate(const std::shared_ptr<ViewerBookViewController>& viewer,
                        const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                        const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator);
  // Hands the host's split view the margin, its disclosure button and the button's
  // trailing constraint once the margin's views exist.
  virtual void attachToSplitView(const std::shared_ptr<SplitviewViewController>& host);
  virtual void setExpanded(bool expanded, double width);
  virtual void finishExpandCollapse(bool expanded);
  virtual void marginVisibilityChanged(bool visible);
  virtual void moveKeyFocus(const std::shared_ptr<NSObject>& sender);
  virtual void updateWidth(double width);
  virtual void setShowsStudyQuestions(bool shows);
  virtual void showCard(const std::shared_ptr<NSViewController>& card);
  virtual void editHighlightNote(const std::shared_ptr<HighlightItem>& item, bool deleteIfNoNote, double yPosition);
  virtual void focusNoteButton(const std::shared_ptr<HighlightItem>& item);
  // Hides the open margin card.
  virtual void hideCurrentCard();
  virtual void observePointsOfInterest(const std::shared_ptr<JQContentPointOfInterestSet>& pointsOfInterest);
  virtual void setStudyQuestionCoordinator(const std::shared_ptr<AskwynCoordinator>& coordinator);

  std::shared_ptr<DisclosureButton> disclosureButton() const { return disclosureButton_; }
  std::shared_ptr<NSLayoutConstraint> disclosureTrailingConstraint() const { return disclosureTrailingConstraint_; }

  std::vector<std::string> calls;

private:
  std::shared_ptr<DisclosureButton> disclosureButton_;
  std::shared_ptr<NSLayoutConstraint> disclosureTrailingConstraint_;
};
