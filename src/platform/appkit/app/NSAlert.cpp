#include "platform/appkit/app/NSAlert.h"

#include "platform/appkit/app/detail/AlertButton.h"
#include "platform/appkit/app/detail/AlertPanel.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/text/NSAttributedString.h"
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

NSAlert::NSAlert() = default;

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

std::shared_ptr<NSView> NSAlert::addButton(const std::string& title)
{
  assertMainThread("NSAlert.addButton");
  const NSModalResponse code = NSAlertFirstButtonReturn + NSModalResponse(buttons_.size());
  auto button = make<detail::AlertButton>(title, [code] { NSModalSession::stopModal(code); });
  button->setDefault(buttons_.empty());
  buttons_.push_back(button);
  titles_.push_back(title);
  return button;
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
  std::vector<std::shared_ptr<detail::AlertButton>> buttons;
  CGFloat trailing = panelWidth - margin;
  for (auto& view : buttons_) {
    auto button = std::static_pointer_cast<detail::AlertButton>(view);
    button->removeFromSuperview();
    const CGFloat width = button->fittingWidth();
    button->setFrame(mirrored({trailing - width, buttonTop, width, buttonHeight}));
    trailing -= width + buttonGap;
    content->addSubview(button);
    buttons.push_back(button);
  }

  if (!panel_) {
    panel_ = make<detail::AlertPanel>(NSRect{0, 0, panelWidth, height},
                                      NSWindowStyleMask::titled | NSWindowStyleMask::fullSizeContentView);
    panel_->setTitleVisibility(NSWindowTitleVisibility::hidden);
    panel_->setTitlebarAppearsTransparent(true);
    panel_->setLevel(NSWindowLevel::modalPanel);
    panel_->setMovableByWindowBackground(true);
  }
  std::static_pointer_cast<detail::AlertPanel>(panel_)->setButtons(buttons);
  panel_->setContentSize({panelWidth, height});
  panel_->setContentView(content);
  panel_->setInitialFirstResponder(buttons.front());
  panel_->center();
}

NSModalResponse NSAlert::runModal()
{
  assertMainThread("NSAlert.runModal");
  auto panel = window();
  NSModalSession::Record asked;
  asked.title = messageText_;
  asked.texts = {messageText_, informativeText_};
  asked.buttons = titles_;
  asked.style = styleName(style_);
  const NSModalResponse response = NSModalSession::runModal(panel, std::move(asked));
  panel->orderOut(std::any());
  return response;
}
