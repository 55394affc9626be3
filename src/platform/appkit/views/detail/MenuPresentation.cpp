#include "platform/appkit/views/detail/MenuPresentation.h"

#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/detail/QtFont.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/detail/ShownAsWritten.h"

#include <QAction>

namespace detail::MenuPresentation {

QString keyText(const NSMenuItem& item)
{
  if (item.keyEquivalent().empty())
    return {};
  auto mask = item.keyEquivalentModifierMask();
  const std::string& key = item.keyEquivalent();
  // An upper-case letter implies Shift.
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
    mask = mask | NSEventModifierFlags::shift;
  QString text;
  if (mask.contains(NSEventModifierFlags::control))
    text += "Meta+";
  if (mask.contains(NSEventModifierFlags::option))
    text += "Alt+";
  if (mask.contains(NSEventModifierFlags::shift))
    text += "Shift+";
  if (mask.contains(NSEventModifierFlags::command))
    text += "Ctrl+";
  if (key == "\r")
    text += "Return";
  else if (key == "\x1b")
    text += "Esc";
  else
    text += QString::fromStdString(key).toUpper();
  return text;
}

QString itemText(const NSMenuItem& item)
{
  QString text = QString::fromStdString(item.title());
  text.replace('&', "&&");
  if (const QString keys = keyText(item); !keys.isEmpty())
    text += '\t' + keys;
  return text;
}

void present(QAction& action, const NSMenuItem& item)
{
  // Items show their attributed title's font (font names in their own faces).
  if (const auto& attributed = item.attributedTitle(); attributed && attributed->length() > 0) {
    const std::any value = attributed->attribute(NSAttributedString::Key::font, 0);
    if (auto* font = std::any_cast<std::shared_ptr<NSFont>>(&value); font && *font)
      action.setFont(qtFont(**font));
  }
  action.setEnabled(item.isEnabled());
  action.setVisible(!item.isHidden());
  if (item.state() != NSControlStateValue::off) {
    action.setCheckable(true);
    action.setChecked(true);
  }
  if (item.toolTip())
    action.setToolTip(ShownAsWritten::toolTip(*item.toolTip()));
}

} // namespace detail::MenuPresentation
