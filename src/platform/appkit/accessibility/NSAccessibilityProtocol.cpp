#include "platform/appkit/accessibility/NSAccessibilityProtocol.h"

#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/NSObject.h"

namespace {

const NSView* asView(const NSAccessibilityProtocol* element) { return dynamic_cast<const NSView*>(element); }
const NSWindow* asWindow(const NSAccessibilityProtocol* element) { return dynamic_cast<const NSWindow*>(element); }

std::shared_ptr<NSObject> shared(const NSObject* object)
{
  return object ? std::const_pointer_cast<NSObject>(object->shared_from_this()) : nullptr;
}

// The elements a view contributes to its parent's children: itself when it is an
// element, else its own children in its place; nothing while hidden.
void collectElements(const NSView& view, std::vector<std::shared_ptr<NSObject>>& out)
{
  if (view.isHidden())
    return;
  if (view.isAccessibilityElement()) {
    out.push_back(shared(&view));
    return;
  }
  for (const auto& subview : view.subviews())
    collectElements(*subview, out);
}

} // namespace

NSAccessibilityProtocol::~NSAccessibilityProtocol() = default;

std::optional<std::string> NSAccessibilityProtocol::accessibilityLabel() const { return label_; }
void NSAccessibilityProtocol::setAccessibilityLabel(std::optional<std::string> label) { label_ = std::move(label); }
std::optional<std::string> NSAccessibilityProtocol::accessibilityHelp() const { return help_; }
void NSAccessibilityProtocol::setAccessibilityHelp(std::optional<std::string> help) { help_ = std::move(help); }
std::optional<std::string> NSAccessibilityProtocol::accessibilityTitle() const { return title_; }
void NSAccessibilityProtocol::setAccessibilityTitle(std::optional<std::string> title) { title_ = std::move(title); }
std::any NSAccessibilityProtocol::accessibilityValue() const { return value_; }
void NSAccessibilityProtocol::setAccessibilityValue(std::any value) { value_ = std::move(value); }
bool NSAccessibilityProtocol::isAccessibilityExpandable() const
{
  return accessibilityRole() == NSAccessibilityDisclosureTriangleRole;
}

NSAccessibilityRole NSAccessibilityProtocol::accessibilityRole() const
{
  if (role_)
    return *role_;
  return asWindow(this) ? NSAccessibilityWindowRole : NSAccessibilityRole();
}

void NSAccessibilityProtocol::setAccessibilityRole(NSAccessibilityRole role) { role_ = std::move(role); }
NSAccessibilitySubrole NSAccessibilityProtocol::accessibilitySubrole() const { return subrole_; }
void NSAccessibilityProtocol::setAccessibilitySubrole(NSAccessibilitySubrole subrole) { subrole_ = std::move(subrole); }
std::string NSAccessibilityProtocol::accessibilityRoleDescription() const { return roleDescription_; }

void NSAccessibilityProtocol::setAccessibilityRoleDescription(std::string description)
{
  roleDescription_ = std::move(description);
}

bool NSAccessibilityProtocol::isAccessibilityElement() const
{
  return isElement_.value_or(defaultIsElement_ || asWindow(this) != nullptr);
}

void NSAccessibilityProtocol::setAccessibilityElement(bool isElement) { isElement_ = isElement; }
bool NSAccessibilityProtocol::isAccessibilityEnabled() const { return enabled_; }
void NSAccessibilityProtocol::setAccessibilityEnabled(bool enabled) { enabled_ = enabled; }

NSRect NSAccessibilityProtocol::accessibilityFrame() const
{
  if (frame_) {
    auto window = frameWindowOrigin_ ? asView(this)->window() : nullptr;
    if (!window)
      return *frame_;
    const NSPoint now = window->frame().origin;
    return frame_->offsetBy(now.x - frameWindowOrigin_->x, now.y - frameWindowOrigin_->y);
  }
  if (auto window = asWindow(this))
    return window->frame();
  if (auto view = asView(this)) {
    const NSRect inWindow = view->convertTo(view->bounds(), nullptr);
    auto window = view->window();
    return window ? inWindow.offsetBy(window->frame().minX(), window->frame().minY()) : inWindow;
  }
  return NSZeroRect;
}

void NSAccessibilityProtocol::setAccessibilityFrame(std::optional<NSRect> frame)
{
  frame_ = frame;
  frameWindowOrigin_.reset();
  auto view = asView(this);
  if (auto window = frame && view ? view->window() : nullptr)
    frameWindowOrigin_ = window->frame().origin;
}

std::shared_ptr<NSObject> NSAccessibilityProtocol::accessibilityParent() const
{
  auto view = asView(this);
  if (!view)
    return nullptr;
  for (auto ancestor = view->superview(); ancestor; ancestor = ancestor->superview())
    if (ancestor->isAccessibilityElement())
      return ancestor;
  return view->window();
}

std::vector<std::shared_ptr<NSObject>> NSAccessibilityProtocol::accessibilityChildren() const
{
  std::vector<std::shared_ptr<NSObject>> children;
  if (auto window = asWindow(this)) {
    if (auto content = window->contentView())
      collectElements(*content, children);
  } else if (auto view = asView(this)) {
    for (const auto& subview : view->subviews())
      collectElements(*subview, children);
  }
  return children;
}

bool NSAccessibilityProtocol::isAccessibilityFocused() const
{
  auto view = asView(this);
  auto window = view ? view->window() : nullptr;
  return window && window->firstResponder().get() == view;
}

void NSAccessibilityProtocol::setAccessibilityFocused(bool focused)
{
  auto view = asView(this);
  auto window = view ? view->window() : nullptr;
  if (!window)
    return;
  if (focused)
    window->makeFirstResponder(std::static_pointer_cast<NSView>(shared(view)));
  else if (window->firstResponder().get() == view)
    window->makeFirstResponder(nullptr);
}

std::vector<std::shared_ptr<NSObject>> NSAccessibilityProtocol::accessibilitySelectedRows() const { return {}; }
void NSAccessibilityProtocol::setAccessibilitySelectedRows(const std::vector<std::shared_ptr<NSObject>>&) {}

void NSAccessibilityProtocol::setAccessibilityCustomRotors(std::vector<std::shared_ptr<NSAccessibilityCustomRotor>> rotors)
{
  customRotors_ = std::move(rotors);
}

NSAccessibilityProtocol* asAccessibilityElement(NSObject* object) { return dynamic_cast<NSAccessibilityProtocol*>(object); }

const NSAccessibilityProtocol* asAccessibilityElement(const NSObject* object)
{
  return dynamic_cast<const NSAccessibilityProtocol*>(object);
}
