#pragma once

#include "platform/appkit/controls/NSSlider.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/Published.h"
#include "platform/reactive/PublishRelay.h"

#include <memory>
#include <optional>
#include <string>

class BookContainerViewController;
class BookReaderDelegate;
class NSStoryboard;
class NSTrackingArea;
class Popovers;
class ReaderViewModel;
class SliderTooltipViewController;
class ViewerBookViewController;

// The reader's book-location slider: 0 to 1 through the book's page labels (or its
// contents). It publishes its value and the state of each scrub for the reader view
// model, which answers with the chapter and page under the knob and moves the viewer
// when the scrub ends. A bubble above the knob names the place. Right to left the
// start of the book is at the slider's maximum. Main thread.
class NavBarSlider : public NSSlider {
public:
  static constexpr double enableDelay = 2.0;
  static constexpr double refocusDelay = 1.0;
  static constexpr double hideDelay = 0.5;
  static constexpr CGFloat startMinWidth = 100;

  explicit NavBarSlider(NSRect frame = {});
  explicit NavBarSlider(const NSCoder& coder);
  ~NavBarSlider() override;

  void configure(const std::shared_ptr<ReaderViewModel>& readerViewModel,
                 const std::shared_ptr<ViewerBookViewController>& lexivaneBookVC,
                 const std::shared_ptr<BookReaderDelegate>& bookReaderDelegate,
                 const std::shared_ptr<BookContainerViewController>& bookContainerViewController);
  // The text of the place the reader is at; shown when the pointer rests on the knob.
  void setLocationTooltip(const std::string& pageLabel, const std::string& chapterTitle);
  // The text of the place under a scrubbing knob, shown at once.
  void setScrubbingTooltip(const std::string& title, const std::string& pageLabel);
  // The slider's action, told apart by the event that sent it.
  void handleAction();
  void goToStart();
  bool isAtStart() const;
  // Moves the knob to a book-order value as one complete scrub.
  void applyValue(double value);
  // Sends the knob's book-order value.
  void publishValue();

  void mouseMoved(const NSEvent& event) override;
  void mouseExited(const NSEvent& event) override;

  // Whether the pointer of the event lies over the knob, along the bar.
  bool isMouseOverKnob(const NSEvent& event) const;
  // The knob's left edge and vertical middle.
  std::optional<NSPoint> knobPosition() const;
  void showTooltip();
  void hideTooltip();
  void handleScrollDragBegan(NSPoint point);
  void handleScrollDragEnded(NSPoint point);
  const std::shared_ptr<SliderTooltipViewController>& tooltipVC();

  // The position in reading order of a knob value, and back (the same mirror).
  double bookOrderValue(double knobValue) const;

  Published<std::string> pageToastValue;
  BehaviorRelay<bool> scrubbing{false};
  BehaviorRelay<bool> scrubberReleased{false};
  BehaviorRelay<float> scrubberValue{0.0F};

  const std::string& bookLocationTooltip() const { return bookLocationTooltip_; }
  const std::string& currentlyShowingTooltip() const { return currentlyShowingTooltip_; }
  CGFloat currentMinWidth() const { return currentMinWidth_; }
  bool shouldShowToolTip() const { return shouldShowToolTip_; }
  NSPoint knobCenter() const { return knobCenter_; }
  const std::shared_ptr<Popovers>& currentPopup() const { return currentPopup_; }
  const std::shared_ptr<NSTrackingArea>& trackingArea() const { return trackingArea_; }

private:
  void registerActions();
  void setUp();
  void installTrackingArea();
  void bind();
  void showKnobHoverTooltip();
  void refocus();
  void refocusLater();
  void setKnob(double bookOrder);
  std::weak_ptr<NavBarSlider> weakSelf();

  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<BookReaderDelegate> bookReaderDelegate_;
  std::weak_ptr<BookContainerViewController> bookContainerViewController_;
  std::string bookLocationTooltip_;
  std::shared_ptr<NSTrackingArea> trackingArea_;
  DisposeBag disposeBag_;
  // Feeds the two back-step inputs of the scrub binding; nothing ever sends on it.
  PublishRelay<void> fakeButtonTaps_;
  bool shouldShowToolTip_ = false;
  std::string currentlyShowingTooltip_;
  CGFloat currentMinWidth_ = startMinWidth;
  std::shared_ptr<Popovers> currentPopup_;
  NSPoint knobCenter_{0, 0};
  std::shared_ptr<NSStoryboard> bookStoryboard_;
  bool haveShownMouseEnteredTooltip_ = false;
  Cancellables subscriptions_;
  std::shared_ptr<SliderTooltipViewController> tooltipVC_;
};
