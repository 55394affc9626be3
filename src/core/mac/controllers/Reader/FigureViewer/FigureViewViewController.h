#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/AnyCancellable.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BasicButton;
class BasicScrollView;
class BasicScroller;
class BasicView;
class CenteringClipView;
class DragSourceImageView;
class FigureViewerViewController;
class JQImage;
class JQImageHandler;
class NSLayoutConstraint;
class NSMenuItem;
class NSStoryboard;
class ProgressIndicatorViewController;
class ScrollWheelView;
class Timer;

// The image half of the figure viewer: one figure in a magnifiable scroll view, zoomed
// in steps of 0.25 from 0.25 to 8.0 (1.0 for every new image), scrolled by the arrow
// keys, with previous and next arrows while the pointer is over it or one of them has
// the focus, and a progress indicator when an image takes more than 1.0 s. Navigation
// goes to the viewer, which owns the figures and the zoom buttons. Scene
// "FigureViewViewController" of the "FigureViewer" storyboard.
class FigureViewViewController : public NSViewController {
public:
  static constexpr double maxFigureMagnification = 8.0;
  static constexpr double minFigureMagnification = 0.25;
  static constexpr double figureMagnificationStep = 0.25;
  static constexpr double progressDelay = 1.0;

  explicit FigureViewViewController(const NSCoder& coder);
  ~FigureViewViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayout() override;

  // Menu actions, through the responder chain.
  virtual void nextFigureWithSender(const std::any& sender);
  virtual void previousFigureWithSender(const std::any& sender);
  virtual void zoomInSender(const std::any& sender);
  virtual void zoomOutWithSender(const std::any& sender);
  virtual void viewInBookWithSender(const std::any& sender);
  virtual void close(const std::any& sender);
  virtual void toggleConfirmOnQuit(const std::any& sender);
  virtual void quitApplication(const std::any& sender);
  std::optional<bool> validateMenuItem(NSMenuItem& item) override;

  // Keeps the viewer weakly and lets the user drag the image out.
  virtual void configure(const std::shared_ptr<FigureViewerViewController>& delegate);
  virtual void updateZoomButtons();
  virtual void zoomInOrBeep();
  virtual void zoomOutOrBeep();
  virtual void zoomIn();
  virtual void zoomOut();
  // At magnification 1.0. An image whose request a newer one superseded is dropped.
  virtual Task<> showImage(std::shared_ptr<JQImage> image);
  virtual void showMissingImage();
  virtual void setImageDescription(const std::string& text);
  virtual void startProgressTimer();
  virtual void stopProgress();
  virtual void showFigureArrows();
  virtual void hideFigureArrows();
  enum class Arrow { up, down, left, right };
  // Moves a magnified image by one line; only flashes the scrollers at 1.0 or below.
  virtual void scrollFigureByLine(Arrow arrow);
  virtual void timerFired();
  virtual void didEndLiveMagnify();

  std::shared_ptr<ScrollWheelView> figureView() const { return figureView_.get(); }
  std::shared_ptr<DragSourceImageView> imageView() const { return imageView_.get(); }
  std::shared_ptr<BasicButton> previousFigure() const { return previousFigure_.get(); }
  std::shared_ptr<BasicButton> nextFigure() const { return nextFigure_.get(); }
  std::shared_ptr<BasicScrollView> figureScrollView() const { return figureScrollView_.get(); }
  std::shared_ptr<CenteringClipView> figureClipView() const { return figureClipView_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();
  const std::shared_ptr<JQImageHandler>& imageHandler() const { return imageHandler_; }
  std::shared_ptr<FigureViewerViewController> figureViewerVCDelegate() const { return figureViewerVCDelegate_.lock(); }
  bool mouseOverByMouse() const { return mouseOverByMouse_; }
  bool inTrackingArea() const { return inTrackingArea_; }

private:
  std::weak_ptr<FigureViewViewController> weakSelf();
  void setupBindings();
  void closeViewerWindow();
  void setMagnification(double magnification);

  weak<ScrollWheelView> figureView_;
  weak<DragSourceImageView> imageView_;
  weak<BasicButton> previousFigure_;
  weak<BasicButton> nextFigure_;
  weak<BasicScrollView> figureScrollView_;
  weak<BasicScroller> verticalScroller_;
  weak<BasicScroller> horizontalScroller_;
  weak<CenteringClipView> figureClipView_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  bool mouseOverByMouse_ = false;
  bool inTrackingArea_ = false;
  std::shared_ptr<Timer> timer_;
  std::weak_ptr<FigureViewerViewController> figureViewerVCDelegate_;
  std::vector<AnyCancellable> subscriptions_;
  std::shared_ptr<JQImageHandler> imageHandler_;
  NotificationCenter::Token magnifyObserver_{};
  bool observingMagnify_ = false;
  std::uint64_t imageRequest_ = 0;
};
