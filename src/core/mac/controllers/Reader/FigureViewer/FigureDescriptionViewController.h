#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <any>
#include <utility>
#include <memory>
#include <string>
#include <vector>

class BasicButton;
class BasicTextField;
class BasicView;
class FigureViewerViewController;
class NSLayoutConstraint;
class NSMenuItem;

// The lower half of the figure viewer: the figure's title in bold over its description,
// and a "View in Book" link. It shows what the viewer hands it and passes its button,
// menu actions and keys on as streams. Scene "FigureDescriptionViewController" of the
// "FigureViewer" storyboard.
class FigureDescriptionViewController : public NSViewController {
public:
  static constexpr double titleBorder = 132.0;
  static constexpr double descriptionBorder = 116.0;
  static constexpr double descriptionBottomPadding = 12.0;
  static constexpr double singleLineTitleHeight = 19.0;
  static constexpr double twoLineTitleHeight = 38.0;

  explicit FigureDescriptionViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayout() override;

  virtual void setTitle(const std::string& title, const std::string& description);

  virtual void nextFigureWithSender(const std::any& sender);
  virtual void previousFigureWithSender(const std::any& sender);
  virtual void zoomInSender(const std::any& sender);
  virtual void zoomOutWithSender(const std::any& sender);
  virtual void viewInBookWithSender(const std::any& sender);
  virtual void close(const std::any& sender);
  virtual void toggleConfirmOnQuit(const std::any& sender);
  virtual void quitApplication(const std::any& sender);
  std::optional<bool> validateMenuItem(NSMenuItem& item) override;

  PassthroughSubject<void> viewInBookPressed;
  PassthroughSubject<void> showNextFigure;
  PassthroughSubject<void> showPreviousFigure;
  PassthroughSubject<void> zoomLarger;
  PassthroughSubject<void> zoomSmaller;
  PassthroughSubject<void> equalPressed;
  PassthroughSubject<void> minusPressed;
  PassthroughSubject<void> escapePressed;
  // True for a key repeat.
  PassthroughSubject<bool> downArrowPressed;
  PassthroughSubject<bool> leftArrowPressed;
  PassthroughSubject<bool> rightArrowPressed;
  PassthroughSubject<bool> upArrowPressed;

  std::weak_ptr<FigureViewerViewController> figureViewerVCDelegate;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> figureTitle() const { return figureTitle_.get(); }
  std::shared_ptr<BasicTextField> figureDescription() const { return figureDescription_.get(); }
  std::shared_ptr<BasicButton> viewInBookButton() const { return viewInBookButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> figureTitleHeightConstraint() const { return figureTitleHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> figureDescriptionTopConstraint() const
  {
    return figureDescriptionTopConstraint_.get();
  }
  const std::string& titleText() const { return titleText_; }
  // The title's height on one line and on two: 19 and 38 points, or what our face
  // needs when a line of it is taller (a field draws whole lines only).
  std::pair<CGFloat, CGFloat> titleLineHeights() const;
  const std::string& descriptionText() const { return descriptionText_; }

private:
  void bindControls();

  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> figureTitle_;
  weak<BasicTextField> figureDescription_;
  weak<BasicButton> viewInBookButton_;
  weak<NSLayoutConstraint> figureTitleHeightConstraint_;
  weak<NSLayoutConstraint> figureDescriptionTopConstraint_;
  std::vector<AnyCancellable> subscriptions_;
  std::string titleText_;
  std::string descriptionText_;
};
