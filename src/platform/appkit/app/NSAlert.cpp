#include "platform/appkit/app/NSAlert.h"

#include "platform/appkit/app/detail/AlertContent.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat panelWidth = 420;
constexpr CGFloat margin = 20;
constexpr CGFloat iconSize = 64;
constexpr CGFloat iconGap = 16;
constexpr CGFloat textGap = 8;
constexpr CGFloat buttonHeight = 28;
constexpr CGFloat buttonMinimumWidth = 80;
constexpr CGFloat buttonGap = 12;

std::shared_ptr<NSAttributedString> text(const std::string& string, const std::shared_ptr<NSFont>& font)
{
  if (string.empty())
    return nullptr;
  return std::make_shared<NSAttributedString>(string, NSAttributedString::Attributes{
                                                          {NSAttributedString::Key::font, font},
                                                      });
}

CGFloat heightOf(const std::shared_ptr<NSAttributedString>& string, CGFloat width)
{
  if (!string)
    return 0;
  return std::ceil(string->boundingRect({width, 10000}, NSStringDrawingUsesLineFragmentOrigin).height());
}

} // namespace

NSAlert::NSAlert() { addAction("buttonPressed:", &NSAlert::buttonPressed); }

NSAlert::~NSAlert() = default;

std::string NSAlert::styleName(NSAlertStyle style)
{
  switch (style) {
  case NSAlertStyle::informational:
    return "informational";
  case NSAlertStyle::critical:
    return "critical";
  case NSAlertStyle::warning:
    break;
  }
  return "warning";
}

std::shared_ptr<NSButton> NSAlert::addButton(const std::string& title)
{
  assertMainThread("NSAlert.addButton");
  auto button = make<NSButton>(NSRect{0, 0, buttonMinimumWidth, buttonHeight});
  button->setTitle(title);
  button->setBezelStyle(NSBezelStyle::rounded);
  button->setTag(NSAlertFirstButtonReturn + NSModalResponse(buttons_.size()));
  button->setTarget(shared_from_this());
  button->setAction("buttonPressed:");
  if (buttons_.empty())
    button->setKeyEquivalent("\r");
  else if (title == "Cancel" || title == NSLocalizedString("Cancel"))
    button->setKeyEquivalent("\x1b");
  buttons_.push_back(button);
  return button;
}

void NSAlert::buttonPressed(const std::any& sender)
{
  const auto* object = std::any_cast<std::shared_ptr<NSObject>>(&sender);
  if (auto button = object ? std::dynamic_pointer_cast<NSControl>(*object) : nullptr)
    NSModalSession::stopModal(button->tag());
}

std::shared_ptr<NSPanel> NSAlert::window()
{
  assertMainThread("NSAlert.window");
  if (buttons_.empty())
    addButton(NSLocalizedString("OK"));
  buildPanel();
  return panel_;
}

void NSAlert::buildPanel()
{
  const bool hasIcon = icon_ != nullptr;
  const CGFloat textX = margin + (hasIcon ? iconSize + iconGap : 0);
  const CGFloat textWidth = panelWidth - textX - margin;
  auto content = make<detail::AlertContent>(NSRect{0, 0, panelWidth, 100});
  content->icon = icon_;
  content->message = text(messageText_, NSFont::boldSystemFont(13));
  content->informative = text(informativeText_, NSFont::systemFont(11));
  const CGFloat messageHeight = heightOf(content->message, textWidth);
  const CGFloat informativeHeight = heightOf(content->informative, textWidth);
  content->messageRect = {textX, margin, textWidth, messageHeight};
  const CGFloat informativeTop = margin + messageHeight + (messageHeight > 0 && informativeHeight > 0 ? textGap : 0);
  content->informativeRect = {textX, informativeTop, textWidth, informativeHeight};
  const CGFloat textBottom = informativeTop + informativeHeight;
  const CGFloat topBlock = std::max(hasIcon ? margin + iconSize : margin, textBottom);
  const CGFloat buttonTop = topBlock + margin;
  const CGFloat height = buttonTop + buttonHeight + margin;
  content->setFrameSize({panelWidth, height});
  content->iconRect = {margin, margin, iconSize, iconSize};

  // The first button sits at the trailing edge, the others follow it leading-wards.
  const bool rightToLeft =
      NSPlatformSettings::shared().userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  auto mirrored = [&](NSRect r) { return rightToLeft ? NSRect{panelWidth - r.maxX(), r.minY(), r.width(), r.height()} : r; };
  content->iconRect = mirrored(content->iconRect);
  content->messageRect = mirrored(content->messageRect);
  content->informativeRect = mirrored(content->informativeRect);
  CGFloat trailing = panelWidth - margin;
  for (auto& button : buttons_) {
    button->removeFromSuperview();
    const CGFloat width = std::max(buttonMinimumWidth, std::ceil(button->intrinsicContentSize().width));
    button->setFrame(mirrored({trailing - width, buttonTop, width, buttonHeight}));
    trailing -= width + buttonGap;
    content->addSubview(button);
  }

  if (!panel_) {
    panel_ = make<NSPanel>(NSRect{0, 0, panelWidth, height},
                           NSWindowStyleMask::titled | NSWindowStyleMask::fullSizeContentView);
    panel_->setTitleVisibility(NSWindowTitleVisibility::hidden);
    panel_->setAccessibilitySubrole(NSAccessibilityDialogSubrole);
    panel_->setTitlebarAppearsTransparent(true);
    panel_->setLevel(NSWindowLevel::modalPanel);
    panel_->setMovableByWindowBackground(true);
  }
  panel_->setContentSize({panelWidth, height});
  panel_->setContentView(content);
  // The texts are drawn, not labels: the dialog is named by its message and described
  // by the informative text, which readers speak as it opens.
  panel_->setAccessibilityLabel(messageText_);
  panel_->setAccessibilityHelp(informativeText_.empty() ? std::nullopt : std::optional<std::string>(informativeText_));
  panel_->setInitialFirstResponder(buttons_.front());
  panel_->center();
}

NSModalResponse NSAlert::runModal()
{
  assertMainThread("NSAlert.runModal");
  auto panel = window();
  NSModalSession::Record asked;
  asked.title = messageText_;
  asked.texts = {messageText_, informativeText_};
  for (const auto& button : buttons_)
    asked.buttons.push_back(button->title());
  asked.style = styleName(style_);
  const NSModalResponse response = NSModalSession::runModal(panel, std::move(asked));
  panel->orderOut(std::any());
  return response;
}
