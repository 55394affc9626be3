#include "core/mac/ui/popups/NoArrowTooltipViewController.h"

#include "core/mac/app/PresentFatalError.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/popups/EscapableWindow.h"
#include "core/mac/ui/popups/PopupLook.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/controls/NSTextFieldCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

#include <cmath>

namespace {

constexpr CGFloat textWidth = 200;
constexpr CGFloat padding = 8;

} // namespace

NoArrowTooltipViewController::NoArrowTooltipViewController(const NSCoder& coder) : NSViewController(coder) {}

NoArrowTooltipViewController::~NoArrowTooltipViewController() = default;

void NoArrowTooltipViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, textWidth + 2 * padding, 17 + 2 * padding});
  auto text = NSTextField::wrappingLabelWithString("");
  text->setSelectable(false);
  text->setFrame({padding, padding, textWidth, 17});
  root->addSubview(text);
  setView(root);
  theView_ = root;
  descriptionTextField_ = text;
}

void NoArrowTooltipViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteDefaultBackground());
  theView_->setShadow(popupShadow(paletteDropShadow(), {0, -2}, 2));
  theView_->setUseBasicFocusMe(false);
  descriptionTextField()->setTextColor(paletteBrightText());
}

void NoArrowTooltipViewController::showTooltip(const std::string& text, const std::shared_ptr<NSView>& sourceView)
{
  assertMainThread("NoArrowTooltipViewController.showTooltip");
  auto field = descriptionTextField();
  const NSAttributedString value(text, {{NSAttributedString::Key::font, NSFont::systemFont(13)},
                                        {NSAttributedString::Key::foregroundColor, paletteBrightText()}});
  field->setAttributedStringValue(value);
  field->setToolTip(std::nullopt);
  // The bubble takes the height of its text.
  const CGFloat textHeight = std::ceil(height(value, textWidth, 0));
  field->setFrame({padding, padding, textWidth, textHeight});
  view()->setFrameSize({textWidth + 2 * padding, textHeight + 2 * padding});
  openTooltipWindow(std::static_pointer_cast<NSViewController>(shared_from_this()), NSLocalizedString("Show Tooltip"),
                    sourceView);
  announce(text);
}

void NoArrowTooltipViewController::openTooltipWindow(const std::shared_ptr<NSViewController>& viewController,
                                                     const std::string& title, const std::shared_ptr<NSView>& sourceView)
{
  closeTooltip();
  auto parent = sourceView ? sourceView->window() : nullptr;
  if (!parent)
    return;
  if (!windowController_) {
    auto view = viewController->view();
    auto window = make<EscapableWindow>(viewController);
    window->setTitle(title);
    window->setAccessibilityTitle(title);
    window->setExcludedFromWindowsMenu(true);
    window->setDelegate(std::dynamic_pointer_cast<NSWindowDelegate>(shared_from_this()));
    auto behavior = window->collectionBehavior();
    behavior.insert(NSWindowCollectionBehavior::fullScreenNone);
    window->setCollectionBehavior(behavior);
    window->setTitleVisibility(NSWindowTitleVisibility::hidden);
    window->setTitlebarAppearsTransparent(true);
    window->setBackgroundColor(NSColor::clear());
    window->setMovableByWindowBackground(true);
    window->setSharingType(NSWindowSharingType::readOnly);
    auto mask = window->styleMask();
    mask.insert(NSWindowStyleMask::fullSizeContentView);
    mask.remove(NSWindowStyleMask::resizable);
    mask.remove(NSWindowStyleMask::closable);
    mask.remove(NSWindowStyleMask::miniaturizable);
    window->setStyleMask(mask);
    window->setContentSize(view->frame().size);
    windowController_ = make<NSWindowController>(window);
  }
  auto window = windowController_->window();
  if (!window)
    presentFatalError(NSLocalizedString("Fatal Error"), NSLocalizedString("Can't create window"));
  // The window is built once; each text sizes the bubble anew.
  window->setContentSize(viewController->view()->frame().size);
  window->makeKeyAndOrderFront({});
  const NSRect source = parent->convertToScreen(sourceView->convertTo(sourceView->bounds(), nullptr));
  const NSRect frame = window->frame();
  const CGFloat x = source.midX() - viewController->view()->frame().size.width * 0.5;
  const CGFloat y = source.maxY() + 5;
  window->setFrameOrigin(constrainRectToMainScreen(x, y, frame.size.width, frame.size.height).origin);
  parent->addChildWindow(window, NSWindowOrderingMode::above);
  if (!title.empty())
    announce(String::format(NSLocalizedString("%@ window opened"), title));
}

void NoArrowTooltipViewController::closeTooltip()
{
  auto window = windowController_ ? windowController_->window() : nullptr;
  if (!window)
    return;
  for (const auto& child : window->childWindows()) {
    child->close();
    window->removeChildWindow(child);
  }
  window->close();
  windowController_->close();
}

void NoArrowTooltipViewController::closeOnNextTurn()
{
  std::weak_ptr<NoArrowTooltipViewController> weakSelf =
      std::static_pointer_cast<NoArrowTooltipViewController>(shared_from_this());
  DispatchQueue::main().async([weakSelf] {
    if (auto self = weakSelf.lock())
      self->closeTooltip();
  });
}

bool NoArrowTooltipViewController::windowShouldClose(NSWindow&) { return true; }

void NoArrowTooltipViewController::windowDidResignKey(NSWindow&) { closeOnNextTurn(); }

void NoArrowTooltipViewController::windowDidResignMain(NSWindow&) { closeOnNextTurn(); }

bool NoArrowTooltipViewController::respondsTo(const std::string& selector) const
{
  return selector == "windowShouldClose:" || selector == "windowDidResignKey:" || selector == "windowDidResignMain:";
}
