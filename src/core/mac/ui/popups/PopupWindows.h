#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSWindowDelegate.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/NSObject.h"

#include <memory>
#include <optional>
#include <string>

class NSViewController;
class NSWindowController;

// How a popup's window looks and behaves. So far the one style of the question
// sheets: the bare view controller, without a title bar, run application-modally.
enum class PopupWindowStyle { modalNoTitleBar };

// The presenter of one popup screen in a window of its own (an EscapableWindow around
// the view controller). The window is built at the first showing and kept; the
// presenter is the window's delegate. Main thread only.
class PopupWindows : public NSObject, public NSWindowDelegate, public PopupsProtocol {
public:
  PopupWindows(PopupWindowStyle popupType, const std::shared_ptr<NSViewController>& viewController,
               std::optional<std::string> title, std::optional<NSRect> initialFrame);

  // Closes an earlier showing, then opens the window, at the initial frame when one
  // is given (kept on the main screen). A `modalNoTitleBar` popup runs an
  // application-modal session for its window: show() returns only once that session
  // has stopped (close(), dismissPopup(), Escape, the window closing).
  virtual void show();
  // Ends the modal session, orders the window out and closes it and its controller.
  // Harmless when nothing is shown.
  virtual void close();
  void dismissPopup() override { close(); }

  PopupWindowStyle popupType() const { return popupType_; }
  const std::optional<std::string>& title() const { return title_; }
  bool isModal() const { return isModal_; }
  std::shared_ptr<NSWindowController> windowController() const { return windowController_; }

  // Schedules close() on the main queue and lets the window close.
  bool windowShouldClose(NSWindow& window) override;
  // Ends the modal session and forgets the view controller.
  void windowWillClose(NSWindow& window) override;
  bool respondsTo(const std::string& selector) const override;

protected:
  virtual void openWindow(bool runModal, bool bareWindow, std::optional<NSPoint> origin);

private:
  weak<NSViewController> viewController_;
  PopupWindowStyle popupType_;
  std::optional<std::string> title_;
  std::shared_ptr<NSWindowController> windowController_;
  bool isModal_ = false;
  std::optional<NSRect> initialFrame_;
};

// The rectangle moved (and narrowed or lowered where it must be) onto the main screen:
// not left of its left edge nor right of its right edge, not below 0, not above its
// top. Unchanged without a main screen.
NSRect constrainRectToMainScreen(CGFloat x, CGFloat y, CGFloat width, CGFloat height);
