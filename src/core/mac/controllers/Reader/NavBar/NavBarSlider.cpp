#include "core/mac/controllers/Reader/NavBar/NavBarSlider.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/NavBar/CustomSliderCell.h"
#include "core/mac/controllers/Reader/NavBar/SliderTooltipViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/reactive/Driver.h"

#include <cmath>

namespace {

constexpr const char* hideTooltipSelector = "hideTooltip";

std::string locationText(const std::string& pageLabel, const std::string& chapterTitle)
{
  if (pageLabel.empty())
    return chapterTitle;
  return chapterTitle + " | " + String::format(NSLocalizedString("Page %@"), pageLabel);
}

} // namespace

NavBarSlider::NavBarSlider(NSRect frame) : NSSlider(frame) { registerActions(); }

NavBarSlider::NavBarSlider(const NSCoder& coder) : NSSlider(coder) { registerActions(); }

NavBarSlider::~NavBarSlider() { NSObject::cancelPreviousPerformRequests(this); }

void NavBarSlider::registerActions()
{
  setCell(std::make_shared<CustomSliderCell>());
  setMinValue(0);
  setMaxValue(1);
  setContinuous(true);
  addAction(hideTooltipSelector, [this](const std::any&) { hideTooltip(); });
}

std::weak_ptr<NavBarSlider> NavBarSlider::weakSelf()
{
  return std::static_pointer_cast<NavBarSlider>(shared_from_this());
}

double NavBarSlider::bookOrderValue(double knobValue) const
{
  return applicationIsRightToLeft() ? maxValue() - knobValue : knobValue;
}

void NavBarSlider::setKnob(double bookOrder) { setDoubleValue(bookOrderValue(bookOrder)); }

void NavBarSlider::configure(const std::shared_ptr<ReaderViewModel>& readerViewModel,
                             const std::shared_ptr<ViewerBookViewController>& lexivaneBookVC,
                             const std::shared_ptr<BookReaderDelegate>& bookReaderDelegate,
                             const std::shared_ptr<BookContainerViewController>& bookContainerViewController)
{
  assertMainThread("NavBarSlider.configure");
  readerViewModel_ = readerViewModel;
  lexivaneBookVC_ = lexivaneBookVC;
  bookReaderDelegate_ = bookReaderDelegate;
  bookContainerViewController_ = bookContainerViewController;
  shouldShowToolTip_ = false;
  setEnabled(false);
  setUp();
  installTrackingArea();
  bind();
  DispatchQueue::main().asyncAfter(enableDelay, [weak = weakSelf()] {
    if (auto self = weak.lock())
      self->setEnabled(true);
  });
}

void NavBarSlider::setUp()
{
  setDoubleValue(0);
  setAccessibilityLabel(NSLocalizedString("Book location slider"));
  if (auto cell = std::dynamic_pointer_cast<CustomSliderCell>(sliderCell()))
    cell->setColors(paletteThemeColor4A(), paletteSliderEmpty());
  currentlyShowingTooltip_.clear();
  currentMinWidth_ = startMinWidth;
  currentPopup_ = std::make_shared<Popovers>(PopoversStyle::appDefined, tooltipVC(), std::string(),
                                             std::static_pointer_cast<NSView>(shared_from_this()), NSRectEdge::minY);
}

const std::shared_ptr<SliderTooltipViewController>& NavBarSlider::tooltipVC()
{
  if (!tooltipVC_) {
    if (!bookStoryboard_)
      bookStoryboard_ = std::make_shared<NSStoryboard>("Book");
    tooltipVC_ = instantiateControllerOrFail<SliderTooltipViewController>(*bookStoryboard_);
    tooltipVC_->loadViewIfNeeded();
  }
  return tooltipVC_;
}

void NavBarSlider::installTrackingArea() { trackingArea_ = SliderTooltipViewController::trackPointer(*this); }

void NavBarSlider::bind()
{
  subscriptions_.clear();
  disposeBag_ = DisposeBag();
  auto readerViewModel = readerViewModel_.lock();
  if (!readerViewModel)
    return;
  const auto weak = weakSelf();
  auto bound = std::make_shared<bool>(false);
  readerViewModel->_scrubberValue.asDriver()
      .drive(weak,
             [bound](NavBarSlider& self, float value) {
               if (!self.scrubbing.value())
                 self.setKnob(value);
               if (*bound)
                 return;
               *bound = true;
               self.publishValue();
               self.scrubbing.accept(false);
               self.scrubberReleased.accept(true);
               if (auto model = self.readerViewModel_.lock())
                 model->bindScrubber(self.scrubberValue.asDriver(), self.scrubbing.asDriver(),
                                     self.scrubberReleased.asDriver(), self.fakeButtonTaps_.asDriver(),
                                     self.fakeButtonTaps_.asDriver());
             })
      .disposed(disposeBag_);
  auto delegate = bookReaderDelegate_.lock();
  if (delegate) {
    subscriptions_.push_back(delegate->willBeginScrollDragging().sink(
        weak, [](NavBarSlider& self, const NSPoint& point) { self.handleScrollDragBegan(point); }));
    subscriptions_.push_back(delegate->didEndScrollDragging().sink(
        weak, [](NavBarSlider& self, const std::tuple<NSPoint, NSSize>& drag) {
          self.handleScrollDragEnded(std::get<0>(drag));
        }));
  }
  readerViewModel->_scrubbingToastText.asDriver()
      .drive(weak,
             [](NavBarSlider& self, const ReaderViewModel::ToastText& text) {
               if (text)
                 self.setScrubbingTooltip(text->first, text->second);
             })
      .disposed(disposeBag_);
  if (delegate)
    delegate->didFinishLoadingPage()
        .asDriver(Driver<void>::empty())
        .drive(weak, [](NavBarSlider& self) { self.shouldShowToolTip_ = true; })
        .disposed(disposeBag_);
}

void NavBarSlider::handleAction()
{
  const auto* event = NSApp->currentEvent();
  if (!event) {
    // A change made in code or through the accessibility interface.
    scrubbing.accept(true);
    scrubberReleased.accept(false);
    publishValue();
    scrubbing.accept(false);
    scrubberReleased.accept(true);
    if (NSWorkspace::shared().isVoiceOverEnabled())
      refocusLater();
    return;
  }
  switch (event->type()) {
  case NSEventType::keyDown:
    applyValue(bookOrderValue(doubleValue()));
    break;
  case NSEventType::leftMouseDown:
    if (auto container = bookContainerViewController_.lock())
      container->userChangedPage.send();
    scrubbing.accept(true);
    scrubberReleased.accept(false);
    break;
  case NSEventType::leftMouseDragged:
    publishValue();
    break;
  case NSEventType::leftMouseUp:
    DispatchQueue::main().async([weak = weakSelf()] {
      auto self = weak.lock();
      if (!self)
        return;
      self->publishValue();
      self->scrubbing.accept(false);
      self->scrubberReleased.accept(true);
    });
    break;
  default:
    break;
  }
}

void NavBarSlider::applyValue(double value)
{
  if (auto container = bookContainerViewController_.lock())
    container->userChangedPage.send();
  scrubbing.accept(true);
  scrubberReleased.accept(false);
  setKnob(value);
  publishValue();
  scrubbing.accept(false);
  scrubberReleased.accept(true);
  refocusLater();
}

void NavBarSlider::publishValue() { scrubberValue.accept(float(bookOrderValue(doubleValue()))); }

void NavBarSlider::goToStart() { applyValue(minValue()); }

bool NavBarSlider::isAtStart() const { return bookOrderValue(doubleValue()) <= minValue(); }

void NavBarSlider::refocus()
{
  auto window = this->window();
  if (!window)
    return;
  window->makeKeyWindow();
  window->makeFirstResponder(std::static_pointer_cast<NSResponder>(shared_from_this()));
}

void NavBarSlider::refocusLater()
{
  DispatchQueue::main().asyncAfter(refocusDelay, [weak = weakSelf()] {
    if (auto self = weak.lock())
      self->refocus();
  });
}

void NavBarSlider::setLocationTooltip(const std::string& pageLabel, const std::string& chapterTitle)
{
  bookLocationTooltip_ = locationText(pageLabel, chapterTitle);
  setAccessibilityHelp(bookLocationTooltip_);
  pageToastValue = bookLocationTooltip_;
  // The reader went elsewhere (a contents entry, a link, a hit): a bubble still shown
  // names the old place over the old knob. It goes; the pointer on the knob brings it
  // back with the new place. A drag's own bubble follows the drag instead.
  if (!scrubbing.value() && !currentlyShowingTooltip_.empty() && currentlyShowingTooltip_ != bookLocationTooltip_) {
    haveShownMouseEnteredTooltip_ = false;
    hideTooltip();
  }
}

void NavBarSlider::setScrubbingTooltip(const std::string& title, const std::string& pageLabel)
{
  bookLocationTooltip_ = locationText(pageLabel, title);
  if (scrubbing.value())
    showTooltip();
}

void NavBarSlider::mouseMoved(const NSEvent& event)
{
  if (isMouseOverKnob(event)) {
    showKnobHoverTooltip();
    return;
  }
  haveShownMouseEnteredTooltip_ = false;
  hideTooltip();
}

void NavBarSlider::mouseExited(const NSEvent&)
{
  haveShownMouseEnteredTooltip_ = false;
  hideTooltip();
}

bool NavBarSlider::isMouseOverKnob(const NSEvent& event) const
{
  if (!std::dynamic_pointer_cast<CustomSliderCell>(sliderCell()))
    return false;
  // In the slider's own coordinates, wherever its superview lies in the window.
  const auto x = convertFrom(event.locationInWindow(), nullptr).x;
  const auto knob = sliderCell()->knobRect(false);
  return knob.origin.x <= x && x <= knob.origin.x + knob.size.width;
}

std::optional<NSPoint> NavBarSlider::knobPosition() const
{
  if (!std::dynamic_pointer_cast<CustomSliderCell>(sliderCell()))
    return std::nullopt;
  const auto knob = sliderCell()->knobRect(false);
  return NSPoint{knob.origin.x, knob.origin.y + knob.size.height / 2};
}

void NavBarSlider::showKnobHoverTooltip()
{
  if (haveShownMouseEnteredTooltip_)
    return;
  haveShownMouseEnteredTooltip_ = true;
  showTooltip();
}

void NavBarSlider::showTooltip()
{
  if (!shouldShowToolTip_ || bookLocationTooltip_ == currentlyShowingTooltip_)
    return;
  currentlyShowingTooltip_ = bookLocationTooltip_;
  if (currentlyShowingTooltip_.empty())
    return;
  const auto width = tooltipVC()->showText(currentlyShowingTooltip_, currentMinWidth_);
  if (width > currentMinWidth_)
    currentMinWidth_ = width;
  knobCenter_ = knobPosition().value_or(NSPoint{0, 0});
  NSObject::cancelPreviousPerformRequests(this);
  const NSRect anchor{knobCenter_.x + 2, -8, 21, 21};
  if (!currentPopup_)
    return;
  SliderTooltipViewController::showBubble(*currentPopup_, anchor);
}

void NavBarSlider::hideTooltip()
{
  SliderTooltipViewController::hideBubble(currentPopup_.get());
  currentlyShowingTooltip_.clear();
  currentMinWidth_ = startMinWidth;
}

void NavBarSlider::handleScrollDragBegan(NSPoint point)
{
  if (auto container = bookContainerViewController_.lock()) {
    container->didBeginScrollDrag = true;
    container->willBeginScrollDragging.send(point);
  }
  haveShownMouseEnteredTooltip_ = false;
  if (scrubbing.value())
    showTooltip();
}

void NavBarSlider::handleScrollDragEnded(NSPoint point)
{
  currentMinWidth_ = startMinWidth;
  currentlyShowingTooltip_.clear();
  NSObject::cancelPreviousPerformRequests(this);
  NSObject::perform(shared_from_this(), hideTooltipSelector, hideDelay);
  if (auto container = bookContainerViewController_.lock())
    container->sendScrollDragEvent(point);
}
