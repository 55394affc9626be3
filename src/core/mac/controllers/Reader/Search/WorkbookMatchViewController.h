#pragma once

#include "core/mac/controllers/Reader/Search/TypeAheadResultViewController.h"
#include "core/mac/controllers/Reader/Search/TypeAheadResults.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <optional>

class SearchTypeAheadButton;

// A type-ahead row for a table-of-contents entry of the open book: one wide button with
// the entry icon, the title (the typed text in bold) and the page below it. The row is
// as high as the title at its width, at most three lines, plus 25 points.
class WorkbookMatchViewController : public TypeAheadResultViewController {
public:
  explicit WorkbookMatchViewController(const NSCoder& coder);
  ~WorkbookMatchViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  void attach(const std::shared_ptr<BasicView>& parent, const std::shared_ptr<NSLayoutConstraint>& heightConstraint) override;
  void setResult(const TypeAheadResults& result) override;
  CGFloat fitHeight() override;
  virtual void bindResultsButton();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<SearchTypeAheadButton> resultsButton() const { return resultsButton_.get(); }
  const std::optional<TypeAheadResults>& result() const { return result_; }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<SearchTypeAheadButton> resultsButton_;
  weak<NSLayoutConstraint> resultsButtonHeightContraint_;
  Cancellables subscriptions_;
  std::optional<TypeAheadResults> result_;
  weak<NSLayoutConstraint> heightConstraint_;
  weak<BasicView> parentView_;
};
