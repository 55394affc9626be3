#pragma once

class QAccessibleInterface;
class QString;

namespace detail {

// The AT-SPI events Qt 6.4's bridge never sends (it drops expanded state changes and
// active-descendant changes), sent on the bridge's own accessibility bus connection
// under the object paths it gives. Nothing is sent while Qt has no such connection.
namespace AtspiSignals {

// object:state-changed:<state> with the new value.
void stateChanged(QAccessibleInterface* source, const QString& state, bool on);
// object:active-descendant-changed, naming the descendant.
void activeDescendantChanged(QAccessibleInterface* source, QAccessibleInterface* descendant);

} // namespace AtspiSignals

} // namespace detail
