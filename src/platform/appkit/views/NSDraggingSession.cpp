#include "platform/appkit/views/NSDraggingSession.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/graphics/detail/ImageData.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/DragSource.h"
#include "platform/appkit/views/detail/MimeConversion.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QDrag>
#include <QPixmap>

#include <cmath>

// The source

void NSDraggingSource::draggingSession(NSDraggingSession&, NSPoint) {}

void NSDraggingSource::draggingSession(NSDraggingSession&, NSPoint, NSDragOperation) {}

// The session

NSDraggingSession::NSDraggingSession(std::vector<NSDraggingItem> items, std::shared_ptr<NSDraggingSource> source,
                                     const std::shared_ptr<NSView>& sourceView, NSPoint screenLocation)
    : items_(std::move(items)), source_(std::move(source)), sourceView_(sourceView),
      pasteboard_(std::make_shared<NSPasteboard>()), location_(screenLocation)
{
  std::vector<NSPasteboardWriting> writers;
  for (const auto& item : items_)
    writers.push_back(item.item());
  if (!writers.empty())
    pasteboard_->writeObjects(writers);
}

NSDragOperation NSDraggingSession::sourceOperationMask(NSDraggingContext context)
{
  return source_ && !ended_ ? source_->draggingSession(*this, context) : NSDragOperation::none;
}

void NSDraggingSession::begin()
{
  if (begun_ || ended_)
    return;
  begun_ = true;
  if (auto source = source_)
    source->draggingSession(*this, location_);
}

void NSDraggingSession::end(NSPoint screenLocation, NSDragOperation operation)
{
  if (ended_)
    return;
  begin();
  ended_ = true;
  location_ = screenLocation;
  auto source = std::move(source_);
  if (source)
    source->draggingSession(*this, location_, operation);
}

std::shared_ptr<NSDraggingSession> NSView::beginDraggingSession(std::vector<NSDraggingItem> items, const NSEvent& event,
                                                               const std::shared_ptr<NSDraggingSource>& source)
{
  assertMainThread("NSView::beginDraggingSession");
  NSPoint screen = event.locationInWindow();
  if (auto window = this->window())
    screen = window->convertPointToScreen(screen);
  auto session = std::make_shared<NSDraggingSession>(std::move(items), source,
                                                     std::static_pointer_cast<NSView>(shared_from_this()), screen);
  detail::DragSource::start(session, convertFrom(event.locationInWindow(), nullptr));
  return session;
}

// Running it

namespace detail::DragSource {

namespace {

std::weak_ptr<NSDraggingSession>& runningSession()
{
  static std::weak_ptr<NSDraggingSession> session;
  return session;
}

// Held as the desktop holds a running drag, until the test drives it or ends.
std::shared_ptr<NSDraggingSession>& lastSession()
{
  static auto& session = TestHooks::clearedBeforeEachTest(*new std::shared_ptr<NSDraggingSession>());
  return session;
}

// The first item's picture, at the screen's pixel density.
QPixmap picture(const NSDraggingSession& session, qreal ratio)
{
  for (const auto& item : session.draggingItems()) {
    const auto& image = item.contents() ? item.contents() : item.item().image();
    if (!image || !image->isValid())
      continue;
    const NSSize size = item.draggingFrame().isEmpty() ? image->size() : item.draggingFrame().size;
    const int w = std::max(1, int(std::ceil(size.width * ratio)));
    const int h = std::max(1, int(std::ceil(size.height * ratio)));
    QPixmap pixmap = QPixmap::fromImage(image->data().rendered(w, h));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
  }
  return {};
}

void runLive(const std::shared_ptr<NSDraggingSession>& session, NSPoint pointInView)
{
  auto view = session->sourceView();
  if (!view || session->hasEnded()) {
    session->end(session->draggingLocation(), NSDragOperation::none);
    return;
  }
  session->begin();
  const NSDragOperation mask = session->sourceOperationMask(NSDraggingContext::outsideApplication);
  const Qt::DropActions actions = MimeConversion::dropActions(mask);
  auto* drag = new QDrag(&view->widget()); // Qt deletes it once the drag is over
  drag->setMimeData(MimeConversion::mimeData(session->draggingPasteboard()->items()).release());
  const QPixmap pixmap = picture(*session, view->widget().devicePixelRatioF());
  if (!pixmap.isNull()) {
    drag->setPixmap(pixmap);
    const auto& items = session->draggingItems();
    const NSRect frame = items.empty() || items.front().draggingFrame().isEmpty()
                             ? NSRect{NSZeroPoint, view->bounds().size}
                             : items.front().draggingFrame();
    // The point held, from the picture's top left.
    const CGFloat x = pointInView.x - frame.minX();
    const CGFloat y = view->isFlipped() ? pointInView.y - frame.minY() : frame.maxY() - pointInView.y;
    drag->setHotSpot(QPoint(int(x), int(y)));
  }
  runningSession() = session;
  const Qt::DropAction result =
      actions ? drag->exec(actions, actions & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction) : Qt::IgnoreAction;
  runningSession().reset();
  session->end(NSEvent::mouseLocation(), MimeConversion::operation(result));
}

} // namespace

void start(const std::shared_ptr<NSDraggingSession>& session, NSPoint pointInView)
{
  if (runContext() != RunContext::live) {
    lastSession() = session;
    return;
  }
  DispatchQueue::main().async([session, pointInView] { runLive(session, pointInView); });
}

std::shared_ptr<NSDraggingSession> running() { return runningSession().lock(); }

std::shared_ptr<NSDraggingSession> lastBegun()
{
  const auto& session = lastSession();
  return session && !session->hasEnded() ? session : nullptr;
}

} // namespace detail::DragSource
