#pragma once

#include <QMap>
#include <QString>

#include <optional>

class QAccessibleInterface;

namespace detail {

// What Qt 6.4's AT-SPI bridge cannot say of the kit's elements, answered in its place
// on the accessibility bus: it calls an outline's rows table cells (it has no tree
// item), it gives no object attributes, and it has no node relations. So readers get
// from here, for the elements of the bridge (AccessibleBridge::extrasOf):
// - the tree-item role of outline rows;
// - the attributes "level" (headings, outline rows), "posinset" and "setsize" (rows
//   of tables and outlines) and "placeholder-text" (fields);
// - the relation node-child-of from an outline row to its parent row, or to the
//   outline for a row at the top, from which readers count its level.
// Every other call goes on to Qt's bridge unchanged. The extension stands in front
// of Qt's adaptor on the bridge's connection, at the objects' path, once the bridge
// has started; without the bridge it does nothing.
namespace AtspiAdaptorExtension {

// Steps in front of Qt's bridge now if it runs, and whenever it starts.
void followBridge();

// The answers, for an interface of the bridge; none where Qt's own answer stands.
std::optional<unsigned> roleOf(QAccessibleInterface* element);
QMap<QString, QString> attributesOf(QAccessibleInterface* element);

} // namespace AtspiAdaptorExtension

} // namespace detail
