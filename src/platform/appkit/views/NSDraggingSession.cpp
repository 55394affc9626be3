#include "platform/appkit/views/NSDraggingSession.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/detail/ImageData.h"
#include "platform/appkit/views/NSDraggingSource.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/Recorded.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QBuffer>
#include <QDrag>
#include <QMimeData>
#include <QPixmap>

#include <cmath>

namespace {

Qt::DropActions dropActions(NSDragOperation mask)
{
  const auto bits = static_cast<unsigned>(mask);
  Qt::DropActions actions;
  if (bits & (static_cast<unsigned>(NSDragOperation::copy) | static_cast<unsigned>(NSDragOperation::generic)))
    actions |= Qt::CopyAction;
  if (bits & static_cast<unsigned>(NSDragOperation::move))
    actions |= Qt::MoveAction;
  if (bits & static_cast<unsigned>(NSDragOperation::link))
    actions |= Qt::LinkAction;
  return actions;
}

QImage pixels(const NSImage& image)
{
  return image.data().rendered(std::max(1, int(std::ceil(image.size().width))),
                               std::max(1, int(std::ceil(image.size().height))));
}

} // namespace

std::shared_ptr<NSDraggingSession> NSView::beginDraggingSession(std::vector<NSDraggingItem> items,
                                                                const NSEvent& event,
                                                                const std::shared_ptr<NSDraggingSource>& source)
{
  assertMainThread("NSView.beginDraggingSession");
  auto session = std::make_shared<NSDraggingSession>(std::move(items), source, event.locationInWindow());
  if (runContext() != RunContext::live) {
    detail::Recorded::draggingSessions().push_back(session);
    return session;
  }
  const auto& dragged = session->draggingItems();
  if (dragged.empty() || !dragged.front().item())
    return session;
  const QImage image = pixels(*dragged.front().item());
  auto* mime = new QMimeData;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  mime->setData("image/png", png);
  mime->setImageData(image);
  auto* drag = new QDrag(&widget());
  drag->setMimeData(mime);
  const auto& contents = dragged.front().imageContents();
  drag->setPixmap(QPixmap::fromImage(contents ? pixels(*contents) : image));
  const NSDragOperation allowed =
      source ? source->draggingSession(*session, NSDraggingContext::outsideApplication) : NSDragOperation::copy;
  drag->exec(dropActions(allowed));
  return session;
}
