#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicImageView;
class BasicView;
class CALayer;
class NSBox;
class NSColor;
class NSImage;
class NSImageView;
class NSLayoutConstraint;
class NSProgressIndicator;
class Timer;

// The forms of the busy indicator.
enum class ProgressType { FiveDots, Circle, Bar, Wheel };

// One dot of the five-dot form and its colour.
struct ImageAndColor {
  std::shared_ptr<BasicImageView> imageView;
  std::shared_ptr<NSColor> color;
};

// The system's one busy indicator. A host installs it once into a placeholder view of
// its own layout and then shows and hides it around each wait; while shown, the views
// of its form are announced as a progress indicator under `toolTip` ("Please Wait..."
// unless the host says otherwise). Forms:
//   - FiveDots: five coloured dots that swell and shrink one after another (a cycle
//     every 2.25 s, each dot 0.375 s after the one before);
//   - Circle: "search_progress" turning clockwise one degree every 5 ms;
//   - Bar: the system bar, fed values by the host;
//   - Wheel: the system spinning wheel.
// Its timers hold it weakly, and it stops them when it goes. Shown, it moves only while
// its view is in a window on screen: a host that keeps it after its screen was replaced
// leaves nothing waking the application. Main thread only.
class ProgressIndicatorViewController : public NSViewController {
public:
  explicit ProgressIndicatorViewController(const NSCoder& coder);
  ~ProgressIndicatorViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewDidDisappear() override;

  // Fills the parent with the indicator and leaves it hidden and still. No type:
  // FiveDots; no maximum: 1.0.
  virtual void install(const std::shared_ptr<BasicView>& parent, std::optional<ProgressType> progressType = std::nullopt,
                       const std::shared_ptr<NSLayoutConstraint>& widthConstraint = nullptr,
                       const std::shared_ptr<NSLayoutConstraint>& heightConstraint = nullptr,
                       std::optional<double> maxValue = std::nullopt);
  // The spoken label; none restores "Please Wait...". Never a hover tooltip.
  virtual void setProgressToolTip(const std::optional<std::string>& text = std::nullopt);
  // Shows and starts, or hides and stops. Showing what shows already changes nothing.
  virtual void showProgress(bool show);
  // Shows or hides the parent and sets or clears the progress role; starts nothing.
  virtual void setVisible(bool visible);
  // Bar: the value, shown; none hides the indicator.
  virtual void setProgressValue(std::optional<double> value);
  virtual void setProgressMaxValue(double value);
  virtual void applyProgressType();
  virtual void startAnimating();
  virtual void stopAnimating();
  // One dot's swell and shrink: twice its size and back over `duration`, centred.
  virtual void addPulseAnimation(const std::shared_ptr<CALayer>& layer, double duration, CGFloat size, double delay);
  // One five-dot cycle.
  virtual void doAnimate();
  // One step of the circle.
  virtual void spinImage();
  virtual void startSpinning();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSBox> circlesBox() const { return circlesBox_.get(); }
  // Dots 1 to 5 (index 0 to 4), in the order they pulse.
  std::shared_ptr<BasicImageView> circleImageView(int index) const { return circles_.at(index).get(); }
  std::shared_ptr<NSImageView> progressCircleImageView() const { return progressCircleImageView_.get(); }
  std::shared_ptr<NSProgressIndicator> standardProgressIndicator() const { return standardProgressIndicator_.get(); }
  const std::vector<ImageAndColor>& circleImagesAndConstraints() const { return circleImagesAndConstraints_; }
  const std::shared_ptr<Timer>& progressTimer() const { return progressTimer_; }
  const std::shared_ptr<Timer>& progressCircleTimer() const { return progressCircleTimer_; }
  static constexpr double durationInc = 0.375;
  const std::shared_ptr<NSImage>& atRestImage() const { return atRestImage_; }
  CGFloat circleProgressDegrees() const { return circleProgressDegrees_; }
  ProgressType progressType() const { return progressType_; }
  std::shared_ptr<BasicView> parentView() const { return parentView_.get(); }
  const std::string& toolTip() const { return toolTip_; }

private:
  std::weak_ptr<ProgressIndicatorViewController> weakSelf();
  // The views that carry the progress role in the current form.
  std::vector<std::shared_ptr<NSView>> formViews() const;

  std::shared_ptr<BasicView> theView_;
  weak<NSBox> circlesBox_;
  std::array<weak<BasicImageView>, 5> circles_;
  weak<NSImageView> progressCircleImageView_;
  weak<NSProgressIndicator> standardProgressIndicator_;
  std::array<std::shared_ptr<NSColor>, 5> colors_;
  std::vector<ImageAndColor> circleImagesAndConstraints_;
  std::shared_ptr<Timer> progressTimer_;
  std::shared_ptr<NSImage> atRestImage_;
  std::shared_ptr<Timer> progressCircleTimer_;
  CGFloat circleProgressDegrees_ = 0;
  // Started and not stopped since: it moves again as its view comes back on screen.
  bool animating_ = false;
  ProgressType progressType_ = ProgressType::FiveDots;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  weak<BasicView> parentView_;
  std::string toolTip_;
};
