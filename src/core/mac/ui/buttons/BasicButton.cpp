#include "core/mac/ui/buttons/BasicButton.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/views/FocusBorder.h"
#include "core/mac/ui/views/InOwnLookLater.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSEventMonitor.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Timer.h"

#include <utility>

namespace {

constexpr const char* modeKey = "mode";

NSAttributedString styledTitle(const std::string& title, NSTextAlignment alignment,
                               const std::shared_ptr<NSColor>& color, const std::shared_ptr<NSFont>& font)
{
  auto style = std::make_shared<NSMutableParagraphStyle>();
  style->setAlignment(alignment);
  return NSAttributedString(title, {{NSAttributedString::Key::foregroundColor, color},
                                    {NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(style)},
                                    {NSAttributedString::Key::font, font}});
}

template <class T>
const T* entry(const NSTrackingArea::UserInfo& info, const char* key)
{
  auto found = info.find(key);
  return found == info.end() ? nullptr : std::any_cast<T>(&found->second);
}

} // namespace

BasicButton::BasicButton(NSRect frame) : NSButton(frame) { setDefaults(); }

BasicButton::BasicButton(const NSCoder& coder) : NSButton(coder) { setDefaults(); }

BasicButton::~BasicButton()
{
  if (pendingTimer_)
    pendingTimer_->invalidate();
}

void BasicButton::setDefaults()
{
  assertMainThread("BasicButton.init");
  isRTOL_ = NSApp->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  borderColor_ = paletteDefaultBackground();
  backgroundColor_ = paletteDefaultBackground();
  addAction("takeAction", [this](const std::any&) { takeAction(); });
  setAction("takeAction");
}

void BasicButton::didMake()
{
  NSButton::didMake();
  setTarget(shared_from_this());
}

// Presses

void BasicButton::takeAction() { firePressed(); }

void BasicButton::firePressed()
{
  assertMainThread("BasicButton.firePressed");
  if (!isEnabled())
    return;
  switch (state()) {
  case NSControlStateValue::on:
    setState(NSControlStateValue::off);
    break;
  case NSControlStateValue::off:
    setState(NSControlStateValue::on);
    break;
  case NSControlStateValue::mixed:
    break;
  }
  pressed_.send();
}

void BasicButton::startPressTimer()
{
  if (pendingTimer_)
    pendingTimer_->invalidate();
  // The timer must not keep the button: a button gone before its press presses nothing.
  std::weak_ptr<NSObject> weakSelf = shared_from_this();
  pendingTimer_ = Timer::scheduledTimer(NSEvent::doubleClickInterval(), false, [this, weakSelf](Timer&) {
    if (auto self = weakSelf.lock()) {
      pendingTimer_.reset();
      pendingKeyMonitor_.reset();
      takeAction();
    }
  });
  // A key pressed meanwhile ends the click series: the press is taken at once and what
  // it shows is laid out, so that a person typing straight after the click reaches it
  // (a new deck's name, say) instead of whatever held the keyboard before.
  pendingKeyMonitor_ = NSEventMonitor::addLocalMonitor([weakSelf](const NSEvent& event) {
    const auto self = std::dynamic_pointer_cast<BasicButton>(weakSelf.lock());
    if (!self || event.type() != NSEventType::keyDown || !self->hasPendingPress())
      return;
    self->cancelPressTimer();
    self->takeAction();
    if (const auto window = self->window())
      window->layoutIfNeeded();
  });
}

void BasicButton::cancelPressTimer()
{
  if (pendingTimer_)
    pendingTimer_->invalidate();
  pendingTimer_.reset();
  pendingKeyMonitor_.reset();
}

bool BasicButton::hasPendingPress() const { return pendingTimer_ && pendingTimer_->isValid(); }

bool BasicButton::containsWindowPoint(NSPoint point) const
{
  const NSPoint local = convertFrom(point, nullptr);
  const NSRect b = bounds();
  return local.x >= b.minX() && local.x <= b.maxX() && local.y >= b.minY() && local.y <= b.maxY();
}

void BasicButton::mouseDown(const NSEvent&)
{
  haveMouseDown_ = true;
  highlight(true);
}

void BasicButton::mouseDragged(const NSEvent& event) { highlight(containsWindowPoint(event.locationInWindow())); }

void BasicButton::mouseUp(const NSEvent& event)
{
  if (!haveMouseDown_)
    return;
  haveMouseDown_ = false;
  highlight(false);
  if (!containsWindowPoint(event.locationInWindow()))
    return;
  if (event.clickCount() == 1) {
    startPressTimer();
  } else {
    cancelPressTimer();
    firePressed();
  }
}

// Keyboard

void BasicButton::keyDown(const NSEvent& event)
{
  haveKeyDown_ = false;
  switch (event.keyCode()) {
  case NSKeyCode::returnKey:
  case NSKeyCode::space:
    haveKeyDown_ = true;
    break;
  case NSKeyCode::tab:
    haveKeyDown_ = overrideTabHandling_;
    break;
  case NSKeyCode::leftArrow:
  case NSKeyCode::rightArrow:
  case NSKeyCode::downArrow:
  case NSKeyCode::upArrow:
    haveKeyDown_ = overrideArrowHandling_;
    break;
  default:
    break;
  }
  if (!haveKeyDown_)
    NSButton::keyDown(event);
}

void BasicButton::keyUp(const NSEvent& event)
{
  if (!haveKeyDown_) {
    NSButton::keyUp(event);
    return;
  }
  haveKeyDown_ = false;
  const bool shift = event.modifierFlags().contains(NSEventModifierFlags::shift);
  switch (event.keyCode()) {
  case NSKeyCode::returnKey:
  case NSKeyCode::space:
    firePressed();
    return;
  case NSKeyCode::tab:
    if (overrideTabHandling_) {
      (shift ? backTabPressed_ : tabPressed_).send();
    } else if (auto window = this->window()) {
      auto self = std::static_pointer_cast<NSView>(shared_from_this());
      if (shift)
        window->selectKeyViewPrecedingView(self);
      else
        window->selectKeyViewFollowingView(self);
    }
    return;
  case NSKeyCode::leftArrow:
    if (overrideArrowHandling_)
      leftArrowPressed_.send();
    return;
  case NSKeyCode::rightArrow:
    if (overrideArrowHandling_)
      rightArrowPressed_.send();
    return;
  case NSKeyCode::downArrow:
    if (overrideArrowHandling_)
      downArrowPressed_.send();
    return;
  case NSKeyCode::upArrow:
    if (overrideArrowHandling_)
      upArrowPressed_.send();
    return;
  default:
    NSButton::keyUp(event);
  }
}

// Focus

bool BasicButton::becomeFirstResponder()
{
  focusChange_.send(true);
  if (useBasicFocusMe_)
    showFocusBorder(true, true);
  return NSButton::becomeFirstResponder();
}

bool BasicButton::resignFirstResponder()
{
  focusChange_.send(false);
  if (useBasicFocusMe_)
    showFocusBorder(false, true);
  return NSButton::resignFirstResponder();
}

void BasicButton::showFocusBorder(bool show, bool onlyWithFullKeyboardAccess)
{
  assertMainThread("BasicButton.showFocusBorder");
  if (onlyWithFullKeyboardAccess && !NSApp->isFullKeyboardAccessEnabled())
    return;
  if (show) {
    if (!externalBorder_) {
      setWantsLayer(true);
      externalBorder_ = std::make_shared<CALayer>();
      externalBorder_->setFrame(NSRect{-5, -5, frame().width() + 10, frame().height() + 10});
      if (auto own = layer()) {
        own->addSublayer(externalBorder_);
        own->setMasksToBounds(false);
      }
    }
    animateFocusBorder(externalBorder_, true, 8);
  } else if (externalBorder_) {
    externalBorder_->setBorderColor(paletteDefaultBackground()->cgColor());
    externalBorder_->setBorderWidth(0);
  }
}

// Layer look

void BasicButton::setBorderColor(std::shared_ptr<NSColor> color)
{
  borderColor_ = std::move(color);
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBorderColor(borderColor_->cgColor());
}

void BasicButton::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  backgroundColor_ = std::move(color);
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBackgroundColor(backgroundColor_->cgColor());
}

void BasicButton::setCornerRadius(CGFloat radius)
{
  cornerRadius_ = radius;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setCornerRadius(radius);
}

void BasicButton::setBorderWidth(CGFloat width)
{
  borderWidth_ = width;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBorderWidth(width);
}

bool BasicButton::wantsLayer() const { return NSButton::wantsLayer(); }

void BasicButton::setWantsLayer(bool wantsLayer)
{
  NSButton::setWantsLayer(wantsLayer);
  if (wantsLayer)
    updateLayer();
}

void BasicButton::updateLayer()
{
  auto layer = this->layer();
  if (!layer)
    return;
  layer->setBackgroundColor(backgroundColor_->cgColor());
  layer->setBorderColor(borderColor_->cgColor());
  layer->setCornerRadius(cornerRadius_);
  layer->setBorderWidth(borderWidth_);
}

void BasicButton::draw(NSRect dirtyRect)
{
  assertMainThread("BasicButton.draw");
  updateLayer();
  if (circleBehindImage_) {
    const NSRect b = bounds();
    paletteCircleOver()->setFill();
    NSBezierPath::bezierPathWithOvalInRect(NSRect{b.minX() + 2, b.minY() + 2, b.width() - 4, b.height() - 4}).fill();
  }
  NSButton::draw(dirtyRect);
}

// Appearance, accessibility and tool tips

void BasicButton::appearanceChanged()
{
  effectiveAppearanceChanged_.send();
  setNeedsDisplay(true);
}

void BasicButton::viewDidChangeEffectiveAppearance()
{
  inOwnLookLater(std::static_pointer_cast<BasicButton>(shared_from_this()),
                 [](BasicButton& self) { self.appearanceChanged(); });
}

std::string BasicButton::rotorItemLabel() const { return title(); }

std::shared_ptr<NSObject> BasicButton::rotorItemElement() const { return cell(); }

std::optional<std::string> BasicButton::accessibilityLabel() const
{
  auto label = NSButton::accessibilityLabel();
  if (label && label->empty())
    return title();
  return label;
}

void BasicButton::setToolTip(std::optional<std::string> toolTip)
{
  NSButton::setToolTip(std::move(toolTip));
  setAccessibilityHelp(this->toolTip());
}

void BasicButton::viewDidUnhide()
{
  // Setting the tip again makes it show for the view that was hidden.
  DispatchQueue::main().async([self = std::static_pointer_cast<BasicButton>(shared_from_this())] {
    if (auto tip = self->toolTip()) {
      self->setToolTip(std::nullopt);
      self->setToolTip(tip);
    }
  });
}

void BasicButton::setIsOn(bool on)
{
  setState(on ? NSControlStateValue::on : NSControlStateValue::off);
  setAccessibilityValue(on ? 1 : 0);
}

void BasicButton::setRadioAccessibility(const std::string& text)
{
  setToolTip(text);
  setAccessibilityLabel(text);
  setAccessibilityRole(NSAccessibilityRadioButtonRole);
}

void BasicButton::hideTooltipForSlideOver(bool hide)
{
  assertMainThread("BasicButton.hideTooltipForSlideOver");
  if (hide) {
    if (toolTip()) {
      savedTooltip_ = toolTip();
      setToolTip(std::nullopt);
    }
    return;
  }
  if (savedTooltip_)
    setToolTip(savedTooltip_);
  savedTooltip_.reset();
}

// Looks and mouse-over effects

void BasicButton::removeMouseTracking()
{
  assertMainThread("BasicButton.removeMouseTracking");
  const auto areas = trackingAreas();
  for (const auto& area : areas)
    if (area->userInfo() && area->userInfo()->count(modeKey))
      removeTrackingArea(area);
}

void BasicButton::installTracking(std::map<std::string, std::any> userInfo)
{
  removeMouseTracking();
  constexpr unsigned options = NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways |
                               NSTrackingAreaOptions::inVisibleRect;
  addTrackingArea(std::make_shared<NSTrackingArea>(bounds(), NSTrackingAreaOptions{options},
                                                   std::static_pointer_cast<NSResponder>(shared_from_this()),
                                                   NSTrackingArea::UserInfo(std::move(userInfo))));
}

void BasicButton::trackMouseForDelegate() { installTracking({{modeKey, MouseMode::trackingDelegate}}); }

void BasicButton::setupPlainTextButton(const std::string& title, std::shared_ptr<NSColor> textColor,
                                       std::shared_ptr<NSFont> font, std::shared_ptr<NSColor> backgroundColor)
{
  setAttributedTitle(styledTitle(title, NSTextAlignment::center, textColor, font));
  setFrameSize({frame().width(), 32});
  setBordered(false);
  setBackgroundColor(std::move(backgroundColor));
  setCornerRadius(6);
}

void BasicButton::setSelected(bool selected)
{
  setupTextButton(title(), NSTextAlignment::left, selected ? paletteAllOnes() : paletteBrighterText(),
                  selected ? paletteBrandSecondary() : paletteDeleteBackground(), paletteAllOnes(),
                  paletteBrandSecondary(), 4, systemFont14());
  setNeedsDisplay(true);
}

void BasicButton::setupTextButton(const std::string& title, NSTextAlignment alignment,
                                  std::shared_ptr<NSColor> textColor, std::shared_ptr<NSColor> backgroundColor,
                                  std::shared_ptr<NSColor> mouseOverTextColor,
                                  std::shared_ptr<NSColor> mouseOverBackgroundColor, CGFloat cornerRadius,
                                  std::shared_ptr<NSFont> font)
{
  nonHighlightedAttributedTitle_ = styledTitle(title, alignment, textColor, font);
  setAttributedTitle(nonHighlightedAttributedTitle_);
  setFrameSize({frame().width(), 32});
  setBordered(false);
  setBackgroundColor(backgroundColor);
  setCornerRadius(cornerRadius);
  setToolTip(title);
  mouseOverAttributedTitle_ = styledTitle(title, alignment, mouseOverTextColor, font);
  installTracking({{modeKey, MouseMode::mouseOver},
                   {"backgroundColor", backgroundColor},
                   {"mouseOverBackgroundColor", mouseOverBackgroundColor},
                   {"attributedTitle", nonHighlightedAttributedTitle_},
                   {"mouseOverAttributedTitle", mouseOverAttributedTitle_}});
}

void BasicButton::trackCircleOnMouseOver() { installTracking({{modeKey, MouseMode::circleOnMouseOver}}); }

void BasicButton::setupLargeTextButton(const std::string& title, std::shared_ptr<NSColor> textColor,
                                       std::shared_ptr<NSColor> backgroundColor,
                                       std::shared_ptr<NSColor> mouseOverBackgroundColor, std::shared_ptr<NSFont> font)
{
  const auto normal = styledTitle(title, NSTextAlignment::center, textColor, font);
  setAttributedTitle(normal);
  setFrameSize({frame().width(), 40});
  setBordered(false);
  setBackgroundColor(backgroundColor);
  setCornerRadius(4);
  const auto over = styledTitle(title, NSTextAlignment::center, textColor, font);
  installTracking({{modeKey, MouseMode::mouseOver},
                   {"backgroundColor", backgroundColor},
                   {"mouseOverBackgroundColor", mouseOverBackgroundColor},
                   {"attributedTitle", normal},
                   {"mouseOverAttributedTitle", over}});
}

void BasicButton::setupMouseOverBackground(std::shared_ptr<NSColor> backgroundColor,
                                           std::shared_ptr<NSColor> mouseOverBackgroundColor)
{
  setBackgroundColor(backgroundColor);
  installTracking({{modeKey, MouseMode::backgroundOnMouseOver},
                   {"backgroundColor", backgroundColor},
                   {"mouseOverBackgroundColor", mouseOverBackgroundColor}});
}

void BasicButton::setupMouseOverTextColor(const std::string& title, std::shared_ptr<NSColor> textColor,
                                          std::shared_ptr<NSColor> mouseOverTextColor, std::shared_ptr<NSFont> font)
{
  const auto normal = styledTitle(title, NSTextAlignment::center, textColor, font);
  setAttributedTitle(normal);
  const auto over = styledTitle(title, NSTextAlignment::center, mouseOverTextColor, font);
  installTracking({{modeKey, MouseMode::textColorOnMouseOver},
                   {"attributedTitle", normal},
                   {"mouseOverAttributedTitle", over}});
}

void BasicButton::trackAlternateImageOnMouseOver() { installTracking({{modeKey, MouseMode::alternateImage}}); }

void BasicButton::setupMouseOverImageAndLabel(std::shared_ptr<NSTextField> textField,
                                              const NSAttributedString& attributedTitle,
                                              const NSAttributedString& mouseOverAttributedTitle)
{
  installTracking({{modeKey, MouseMode::alternateImageAndLabel},
                   {"textField", std::move(textField)},
                   {"attributedTitle", attributedTitle},
                   {"mouseOverAttributedTitle", mouseOverAttributedTitle}});
}

namespace {

void swapImages(NSButton& button)
{
  auto image = button.image();
  button.setImage(button.alternateImage());
  button.setAlternateImage(image);
}

} // namespace

void BasicButton::mouseEntered(const NSEvent& event)
{
  auto area = event.trackingArea();
  if (!area || !area->userInfo())
    return;
  const auto& info = *area->userInfo();
  const auto* mode = entry<MouseMode>(info, modeKey);
  if (!mode)
    return;
  using Color = std::shared_ptr<NSColor>;
  switch (*mode) {
  case MouseMode::mouseOver:
    if (!isEnabled())
      return;
    if (const auto* color = entry<Color>(info, "mouseOverBackgroundColor"))
      setBackgroundColor(*color);
    if (const auto* text = entry<NSAttributedString>(info, "mouseOverAttributedTitle"))
      setAttributedTitle(*text);
    return;
  case MouseMode::alternateImage:
    if (isEnabled())
      swapImages(*this);
    return;
  case MouseMode::alternateImageAndLabel:
    if (!isEnabled())
      return;
    swapImages(*this);
    if (const auto* field = entry<std::shared_ptr<NSTextField>>(info, "textField"))
      if (const auto* text = entry<NSAttributedString>(info, "mouseOverAttributedTitle"); text && *field)
        (*field)->setAttributedStringValue(*text);
    return;
  case MouseMode::textColorOnMouseOver:
    if (const auto* text = entry<NSAttributedString>(info, "mouseOverAttributedTitle"))
      setAttributedTitle(*text);
    return;
  case MouseMode::trackingDelegate:
    enteredTrackingArea_.send();
    return;
  case MouseMode::backgroundOnMouseOver:
    if (!isEnabled())
      return;
    if (const auto* color = entry<Color>(info, "mouseOverBackgroundColor"))
      setBackgroundColor(*color);
    return;
  case MouseMode::circleOnMouseOver:
    enteredTrackingArea_.send();
    circleBehindImage_ = true;
    setNeedsDisplay(true);
    return;
  }
}

void BasicButton::mouseExited(const NSEvent& event)
{
  auto area = event.trackingArea();
  if (!area || !area->userInfo())
    return;
  const auto& info = *area->userInfo();
  const auto* mode = entry<MouseMode>(info, modeKey);
  if (!mode)
    return;
  using Color = std::shared_ptr<NSColor>;
  switch (*mode) {
  case MouseMode::mouseOver:
    if (const auto* color = entry<Color>(info, "backgroundColor"))
      setBackgroundColor(*color);
    if (const auto* text = entry<NSAttributedString>(info, "attributedTitle"))
      setAttributedTitle(*text);
    return;
  case MouseMode::alternateImage:
    if (isEnabled())
      swapImages(*this);
    return;
  case MouseMode::alternateImageAndLabel:
    if (!isEnabled())
      return;
    swapImages(*this);
    if (const auto* field = entry<std::shared_ptr<NSTextField>>(info, "textField"))
      if (const auto* text = entry<NSAttributedString>(info, "attributedTitle"); text && *field)
        (*field)->setAttributedStringValue(*text);
    return;
  case MouseMode::textColorOnMouseOver:
    if (const auto* text = entry<NSAttributedString>(info, "attributedTitle"))
      setAttributedTitle(*text);
    return;
  case MouseMode::trackingDelegate:
    leftTrackingArea_.send(event.locationInWindow());
    return;
  case MouseMode::backgroundOnMouseOver:
    if (const auto* color = entry<Color>(info, "backgroundColor"))
      setBackgroundColor(*color);
    return;
  case MouseMode::circleOnMouseOver:
    leftTrackingArea_.send(event.locationInWindow());
    circleBehindImage_ = false;
    setNeedsDisplay(true);
    return;
  }
}
