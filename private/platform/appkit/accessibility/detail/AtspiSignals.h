#pragma once

class QAccessibleInterface;
class QDBusConnection;
class QString;

namespace detail {

// The AT-SPI events Qt 6.4's bridge never sends (it drops expanded state changes and
// active-descendant changes) or sends wrong (a changed name or description comes with
// the object instead of the text, which readers cannot speak), sent on the bridge's own
// accessibility bus connection under the object paths it gives. Nothing is sent while
// Qt has no such connection.
namespace AtspiSignals {

// Qt's bridge's own connection to the accessibility bus (not connected while Qt has none).
QDBusConnection bridgeConnection();
// The object path Qt's bridge gives an interface.
QString pathOf(QAccessibleInterface* element);

// object:state-changed:<state> with the new value.
void stateChanged(QAccessibleInterface* source, const QString& state, bool on);
// object:property-change:<property> ("accessible-name", "accessible-description")
// with the new text.
void propertyChanged(QAccessibleInterface* source, const QString& property, const QString& text);
// object:active-descendant-changed, naming the descendant.
void activeDescendantChanged(QAccessibleInterface* source, QAccessibleInterface* descendant);

} // namespace AtspiSignals

} // namespace detail
