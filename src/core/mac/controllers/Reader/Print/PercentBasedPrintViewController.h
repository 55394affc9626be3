#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/AnyCancellable.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicButton;
class BasicTextField;
class BasicView;
class BookViewModel;
class NSBox;
class NSLayoutConstraint;
class NSStepper;
class NSStoryboard;
class NSTextField;
class PrintCoordinator;
class ProgressIndicatorViewController;
class ViewerBookViewController;

// The print page: the first and the last page to print, chosen by their page labels in
// two fields with steppers, an instruction, one error line and Print, which hands the
// two labels to the coordinator. Labels are matched whole, as Unicode text; the first
// equal entry wins. Scene "PercentBasedPrintViewController" of the "Print" storyboard,
// made once per coordinator and filled at every showing. Main thread only.
class PercentBasedPrintViewController : public NSViewController, public PopupsViewController {
public:
  explicit PercentBasedPrintViewController(const NSCoder& coder);
  ~PercentBasedPrintViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override;

  virtual void fromPagesChanged(const std::any& sender);
  virtual void fromStepperClicked(const std::any& sender);
  virtual void toPagesChanged(const std::any& sender);
  virtual void toStepperClicked(const std::any& sender);
  virtual void updateLayoutConstants();
  virtual void bindControls();
  virtual void printFailed(const std::string& message, const std::string& debugReason);
  virtual void setFromPageIndex(long index);
  virtual void setToPageIndex(long index);
  virtual long clampedPageIndex(long index) const;
  virtual void clearErrors();
  virtual void showError(const std::string& message);
  virtual bool hasErrors() const;
  virtual bool validatePageLabels();
  virtual void refreshPage();
  virtual void populate(const std::optional<JQBookLocation>& location, const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<PrintCoordinator>& printCoordinator,
                        const std::shared_ptr<ViewerBookViewController>& lexivaneBookVC,
                        std::vector<std::string> pageLabels);
  // What Print does.
  void printPressed();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSTextField> enterPagesLabel() const { return enterPagesLabel_.get(); }
  std::shared_ptr<BasicTextField> fromTextField() const { return fromTextField_.get(); }
  std::shared_ptr<NSStepper> fromStepper() const { return fromStepper_.get(); }
  std::shared_ptr<NSTextField> toLabel() const { return toLabel_.get(); }
  std::shared_ptr<BasicTextField> toTextField() const { return toTextField_.get(); }
  std::shared_ptr<NSStepper> toStepper() const { return toStepper_.get(); }
  std::shared_ptr<BasicButton> printButton() const { return printButton_.get(); }
  std::shared_ptr<NSTextField> errorLabel() const { return errorLabel_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  std::shared_ptr<NSLayoutConstraint> separatorLineTopConstraint() const { return separatorLineTopConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> enterPagesLabelHeightConstraint() const
  {
    return enterPagesLabelHeightConstraint_.get();
  }
  std::shared_ptr<NSBox> separatorLine() const { return separatorLine_.get(); }
  ProgressIndicatorViewController& progressIndicatorVC();
  std::shared_ptr<PopupsProtocol> delegate() const { return delegate_.lock(); }
  const std::vector<std::string>& pageLabels() const { return pageLabels_; }
  const std::optional<JQBookLocation>& location() const { return location_; }
  long fromPageIndex() const { return fromPageIndex_; }
  long toPageIndex() const { return toPageIndex_; }
  CGFloat topConstraintNoErrors() const { return topConstraintNoErrors_; }
  CGFloat topConstraint1Error() const { return topConstraint1Error_; }

  static constexpr CGFloat topConstraintJustInputsSize = 56;
  static constexpr CGFloat topConstraint1ErrorSize = 16;
  static constexpr CGFloat noProgressTop = 12;

private:
  NSStoryboard& commonStoryboard();
  // The first entry equal to the text, as Unicode text; none when there is none.
  std::optional<long> indexOfLabel(const std::string& text) const;
  void setInputsHidden(bool hidden);

  std::shared_ptr<BasicView> theView_;
  weak<NSTextField> enterPagesLabel_;
  weak<BasicTextField> fromTextField_;
  weak<NSStepper> fromStepper_;
  weak<NSTextField> toLabel_;
  weak<BasicTextField> toTextField_;
  weak<NSStepper> toStepper_;
  weak<BasicButton> printButton_;
  weak<NSTextField> errorLabel_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  weak<NSLayoutConstraint> enterPagesTopConstraint_;
  weak<NSLayoutConstraint> enterPagesLabelHeightConstraint_;
  weak<NSLayoutConstraint> separatorLineTopConstraint_;
  weak<NSBox> separatorLine_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<PrintCoordinator> printCoordinator_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<PopupsProtocol> delegate_;
  std::vector<std::string> pageLabels_;
  std::optional<JQBookLocation> location_;
  long fromPageIndex_ = -1;
  long toPageIndex_ = -1;
  bool filled_ = false;
  CGFloat topConstraintNoErrors_ = 79;
  CGFloat topConstraint1Error_ = 242;
  Cancellables subscriptions_;
};
