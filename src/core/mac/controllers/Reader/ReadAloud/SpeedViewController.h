#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <any>
#include <array>
#include <memory>
#include <vector>

class BasicBox;
class BasicImageView;
class BasicTextField;
class BasicView;
class NSBox;
class NSImage;
class NSLayoutConstraint;
class ReadAloudSlider;
class ReaderViewModel;

// The Speed page of the read-aloud settings: a slider over the reading speed with five
// ticks, "Slower" and "Faster" at its ends, and a tip. Moving the slider sets the speed
// at once, so the speech follows the drag; a speed set elsewhere moves the knob. The
// permitted speeds are 0.5 to 4.0 on a track from 0.4 to 4.15. Scene
// "SpeedViewController" of the "ReadAloud" storyboard. Main thread.
class SpeedViewController : public NSViewController {
public:
  static constexpr double trackMinimum = 0.4;
  static constexpr double trackMaximum = 4.15;
  static constexpr double slowest = 0.5;
  static constexpr double fastest = 4.0;
  static constexpr CGFloat pageWidth = 360;
  static constexpr CGFloat pageHeight = 236;

  explicit SpeedViewController(const NSCoder& coder);
  ~SpeedViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void sliderChanged(const std::any& sender);
  virtual void bindReadingSpeed();
  virtual void populate(const std::shared_ptr<ReaderViewModel>& readerViewModel);
  void styleTickMark(const std::shared_ptr<BasicBox>& tick);
  std::shared_ptr<NSImage> makeTipImage();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> speedTitleLabel() const { return speedTitleLabel_.get(); }
  std::shared_ptr<ReadAloudSlider> readingSpeedSlider() const { return readingSpeedSlider_.get(); }
  std::shared_ptr<BasicBox> tickMarkLine(int number) const { return tickMarkLines_.at(number - 1).get(); }
  std::shared_ptr<BasicTextField> tickMarkLabel(int number) const { return tickMarkLabels_.at(number - 1).get(); }
  std::shared_ptr<BasicTextField> slowerLabel() const { return slowerLabel_.get(); }
  std::shared_ptr<BasicTextField> fasterLabel() const { return fasterLabel_.get(); }
  std::shared_ptr<BasicImageView> tipImageView() const { return tipImageView_.get(); }
  std::shared_ptr<BasicTextField> tipTextField() const { return tipTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> tipTextFieldHeightConstraint() const { return tipTextFieldHeightConstraint_.get(); }

private:
  std::weak_ptr<SpeedViewController> weakSelf();

  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> speedTitleLabel_;
  weak<ReadAloudSlider> readingSpeedSlider_;
  std::array<weak<BasicBox>, 5> tickMarkLines_;
  std::array<weak<BasicTextField>, 5> tickMarkLabels_;
  weak<BasicTextField> slowerLabel_;
  weak<BasicTextField> fasterLabel_;
  weak<NSBox> dividingLine_;
  weak<BasicImageView> tipImageView_;
  weak<BasicTextField> tipTextField_;
  weak<NSLayoutConstraint> tipTextFieldHeightConstraint_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::vector<AnyCancellable> subscriptions_;
};
