#include "core/mac/ui/declarative/KeyboardFocusableButton.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

namespace {
constexpr std::uint16_t returnKeyCode = 36;
constexpr std::uint16_t spaceKeyCode = 49;
} // namespace

CombinedFocusableView::Coordinator::Coordinator(FocusBinding isFocused, std::function<void()> onKeyPress,
                                                std::function<void()> onFocus)
    : NSView(NSZeroRect), isFocused_(std::move(isFocused)), onKeyPress_(std::move(onKeyPress)),
      onFocus_(std::move(onFocus))
{
  setAccessibilityElement(false);
}

bool CombinedFocusableView::Coordinator::becomeFirstResponder()
{
  assertMainThread("CombinedFocusableView.Coordinator.becomeFirstResponder");
  if (NSApp->isFullKeyboardAccessEnabled()) {
    if (isFocused_)
      isFocused_(true);
    if (onFocus_)
      onFocus_();
  } else if (isFocused_) {
    isFocused_(false);
  }
  return true;
}

bool CombinedFocusableView::Coordinator::resignFirstResponder()
{
  assertMainThread("CombinedFocusableView.Coordinator.resignFirstResponder");
  if (isFocused_)
    isFocused_(false);
  return true;
}

void CombinedFocusableView::Coordinator::keyDown(const NSEvent& event)
{
  assertMainThread("CombinedFocusableView.Coordinator.keyDown");
  if (event.keyCode() == returnKeyCode || event.keyCode() == spaceKeyCode) {
    if (enabled_ && onKeyPress_)
      onKeyPress_();
    return;
  }
  NSView::keyDown(event);
}

std::shared_ptr<CombinedFocusableView::Coordinator> CombinedFocusableView::makeCoordinator() const
{
  return make<Coordinator>(isFocused, onKeyPress, onFocus);
}

std::shared_ptr<CombinedFocusableView::Coordinator> KeyboardFocusAndActionModifier::body(NSView& content) const
{
  assertMainThread("KeyboardFocusAndActionModifier.body");
  auto bridge = CombinedFocusableView{isFocused, onKeyPress, onFocus}.makeCoordinator();
  bridge->setFrame(content.bounds());
  bridge->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  content.addSubview(bridge, NSWindowOrderingMode::below, nullptr);
  return bridge;
}

std::shared_ptr<CombinedFocusableView::Coordinator> keyboardFocusAndAction(NSView& content, FocusBinding isFocused,
                                                                           std::function<void()> onKeyPress,
                                                                           std::function<void()> onFocus)
{
  return KeyboardFocusAndActionModifier{std::move(isFocused), std::move(onKeyPress), std::move(onFocus)}.body(content);
}

namespace FocusRing {

CGColor color(CGFloat fade)
{
  auto color = paletteBrandSecondary()->cgColor();
  color.alpha *= fade;
  return color;
}

void fade(const std::shared_ptr<NSView>& view, bool focused)
{
  Declarative::animateEaseInOut(view, fadeKey, focused ? 1 : 0, fadeDuration);
}

} // namespace FocusRing
