#pragma once

#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSView.h"

#include <QMimeData>
#include <Qt>

#include <memory>
#include <vector>

// Pasteboard items as the desktop's MIME data and back: texts as text/plain, URLs as
// one text/uri-list, PNG and TIFF images by their MIME types. Of the desktop's data,
// each URL becomes an item of its own (a local file's with its file URL too) and the
// rest joins the first item; formats the kit has no type for are left out.
namespace detail::MimeConversion {

std::unique_ptr<QMimeData> mimeData(const std::vector<NSPasteboard::Item>& items);
std::vector<NSPasteboard::Item> items(const QMimeData& data);
// A pasteboard in memory holding the data (a drag's).
std::shared_ptr<NSPasteboard> pasteboard(const QMimeData& data);

// Drag operations: a copy may also be a generic drop; a generic answer is a copy
// where the source allows one, else a move.
NSDragOperation operations(Qt::DropActions actions);
Qt::DropActions dropActions(NSDragOperation mask);
Qt::DropAction dropAction(NSDragOperation operation, Qt::DropActions allowed);
NSDragOperation operation(Qt::DropAction action);

} // namespace detail::MimeConversion
