#pragma once

#include <QString>

class NSMenuItem;
class QAction;

// How a kit menu item looks in a desktop menu, shared by context menus and the menu
// bar.
namespace detail::MenuPresentation {

// The title with Qt's mnemonic marker escaped, and the key equivalent after a tab
// ("Close\tCtrl+W"): shown only, never a Qt shortcut, since the kit matches key
// equivalents itself.
QString itemText(const NSMenuItem& item);
// The key equivalent as the desktop writes it ("Shift+Ctrl+W"); empty for none.
QString keyText(const NSMenuItem& item);
// Copies the item's state to the action: enabled, hidden, check mark, tool tip, and
// the font of an attributed title.
void present(QAction& action, const NSMenuItem& item);

} // namespace detail::MenuPresentation
