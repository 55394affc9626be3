#pragma once

#include "platform/appkit/views/NSModalSession.h"
#include "platform/foundation/NSObject.h"

#include <memory>
#include <string>
#include <vector>

class NSButton;
class NSImage;
class NSPanel;

enum class NSAlertStyle { warning = 0, informational = 1, critical = 2 };

inline constexpr NSModalResponse NSAlertFirstButtonReturn = 1000;
inline constexpr NSModalResponse NSAlertSecondButtonReturn = 1001;
inline constexpr NSModalResponse NSAlertThirdButtonReturn = 1002;

// A question or a message in a panel of its own: icon, message, informative text and
// push buttons along the trailing edge, run application-modally. The first button is
// the default (key equivalent Return); a later button titled "Cancel" (or its
// localised title) answers Escape. Pressing a button ends the session with its tag,
// the return code (1000 for the first, and up). An alert given no button gets one
// titled "OK". Under test the modal script answers (press a button by its title,
// Return, Escape or a code), and the session records the style, the texts and the
// button titles. The alert is its buttons' target, so it lives in a shared_ptr.
class NSAlert : public NSObject {
public:
  NSAlert();
  ~NSAlert() override;

  NSAlertStyle alertStyle() const { return style_; }
  void setAlertStyle(NSAlertStyle style) { style_ = style; }
  const std::string& messageText() const { return messageText_; }
  void setMessageText(std::string text) { messageText_ = std::move(text); }
  const std::string& informativeText() const { return informativeText_; }
  void setInformativeText(std::string text) { informativeText_ = std::move(text); }
  // None: the alert shows no icon.
  std::shared_ptr<NSImage> icon() const { return icon_; }
  void setIcon(std::shared_ptr<NSImage> icon) { icon_ = std::move(icon); }

  // The new button, last in order; its tool tip and accessibility are the caller's.
  std::shared_ptr<NSButton> addButton(const std::string& title);
  const std::vector<std::shared_ptr<NSButton>>& buttons() const { return buttons_; }

  NSModalResponse runModal();
  // The panel, laid out for the alert's current texts and buttons.
  std::shared_ptr<NSPanel> window();

  // The style's name as sessions record it: "warning", "informational", "critical".
  static std::string styleName(NSAlertStyle style);

private:
  void buildPanel();
  void buttonPressed(const std::any& sender);

  NSAlertStyle style_ = NSAlertStyle::warning;
  std::string messageText_;
  std::string informativeText_;
  std::shared_ptr<NSImage> icon_;
  std::vector<std::shared_ptr<NSButton>> buttons_;
  std::shared_ptr<NSPanel> panel_;
};
