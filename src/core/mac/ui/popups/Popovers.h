#pragma once

#include "core/mac/ui/popups/PopupLook.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/NSObject.h"

#include <memory>
#include <optional>
#include <string>

class NSButton;
class NSColor;
class NSImage;
class NSView;
class NSViewController;

// Whether a popover closes by itself when the user works outside it.
enum class PopoversStyle { transient, appDefined };

// The presenter of a view controller in a popover pointing at a source view. Every
// showing makes a new popover; the frame and arrow take the colour of a view laid
// behind the content. Main thread only.
class Popovers : public NSObject, public NSPopoverDelegate, public PopupsProtocol {
public:
  Popovers(PopoversStyle popupType, const std::shared_ptr<NSViewController>& viewController,
           std::optional<std::string> title, std::shared_ptr<NSView> sourceView = nullptr,
           std::optional<NSRectEdge> preferredEdge = std::nullopt, std::shared_ptr<NSButton> tintButton = nullptr,
           std::shared_ptr<NSImage> tintImage = nullptr, std::shared_ptr<NSColor> tintColor = nullptr,
           std::shared_ptr<NSColor> untintColor = nullptr);
  ~Popovers() override;

  // Points the popover at the rectangle of the source view (its bounds without one).
  // A source view in no window shows and announces nothing. Does not tint.
  virtual void show(std::optional<NSRect> rect = std::nullopt);
  virtual void untintSourceButton();
  virtual void tintSourceButton();
  // Closes the popover and restores the source button.
  void close();
  void dismissPopup() override { close(); }
  void popoverWillClose(const Notification& notification) override;

  PopoversStyle popupType() const { return popupType_; }
  std::shared_ptr<NSPopover> popover() const { return popover_; }
  NSRectEdge preferredEdge() const { return preferredEdge_; }

  weak<PopupsWillCloseProtocol> willCloseDelegate;
  std::shared_ptr<NSButton> tintButton;
  std::shared_ptr<NSImage> tintImage;
  std::shared_ptr<NSColor> tintColor;
  std::shared_ptr<NSColor> untintColor;
  // Weak, as the popover's positioning view: the source view is often the owner of its
  // presenter (a slider's bubble).
  weak<NSView> sourceView;

private:
  weak<NSViewController> viewController_;
  SourceButtonTint tint_;
  PopoversStyle popupType_;
  std::optional<std::string> title_;
  NSRectEdge preferredEdge_;
  std::shared_ptr<NSPopover> popover_;
};
