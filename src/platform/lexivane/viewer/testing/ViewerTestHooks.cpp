#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"

#include "platform/appkit/views/NSView.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/appkit/views/detail/NativeHostView.h"
#include "platform/lexivane/viewer/detail/ReflowablePresentation.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutPresentation.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <stdexcept>

namespace {

ReflowablePresentation& reflowable(const ViewerBookViewController& viewer)
{
  auto* presentation = dynamic_cast<ReflowablePresentation*>(&viewer.presentation());
  if (!presentation)
    throw std::logic_error("The viewer does not show reflowing pages.");
  return *presentation;
}

QImage drawn(const ViewerBookViewController& viewer)
{
  // Fixed pages are their widget, drawn as it stands.
  if (auto* fixed = dynamic_cast<FixedLayoutPresentation*>(&viewer.presentation())) {
    return std::static_pointer_cast<detail::NativeHostView>(fixed->view())->content().grab().toImage();
  }
  auto& presentation = reflowable(viewer);
  return presentation.render(presentation.geometry().view.toSize());
}

void send(ReflowablePresentation& presentation, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons buttons, unsigned long stamp = 0)
{
  QMouseEvent event(type, at, at, button, buttons, Qt::NoModifier);
  event.setTimestamp(stamp);
  presentation.mouse(event);
}

} // namespace

namespace ViewerTestHooks {

void resize(ViewerBookViewController& viewer, double width, double height)
{
  viewer.view()->setFrame(NSRect(0, 0, width, height));
  viewer.viewDidLayout();
}

std::int32_t spineIndex(const ViewerBookViewController& viewer)
{
  return reflowable(viewer).spineIndex();
}

std::string searchTerm(const ViewerBookViewController& viewer) { return reflowable(viewer).searchTerm(); }

int pageIndex(const ViewerBookViewController& viewer)
{
  return reflowable(viewer).pageIndex();
}

int chapterPageCount(const ViewerBookViewController& viewer)
{
  return reflowable(viewer).chapterPageCount();
}

std::int64_t laidOutTo(const ViewerBookViewController& viewer)
{
  const auto& presentation = reflowable(viewer);
  return presentation.chapterLayout(presentation.spineIndex()).laidOutTo();
}

std::int64_t charactersTaken(const ViewerBookViewController& viewer)
{
  const auto& presentation = reflowable(viewer);
  return presentation.chapterLayout(presentation.spineIndex()).charactersTaken();
}

std::pair<std::int64_t, std::int64_t> visibleRange(const ViewerBookViewController& viewer)
{
  return reflowable(viewer).visibleRange();
}

double scrollOffset(const ViewerBookViewController& viewer)
{
  return reflowable(viewer).scrollOffset();
}

double chapterHeight(const ViewerBookViewController& viewer, std::int32_t spineIndex)
{
  return reflowable(viewer).chapterLayout(spineIndex).height();
}

double chapterGap(const ViewerBookViewController& viewer)
{
  return reflowable(viewer).geometry().chapterGap;
}

std::vector<NSRect> columns(const ViewerBookViewController& viewer)
{
  auto& presentation = reflowable(viewer);
  const auto geometry = presentation.geometry();
  std::vector<NSRect> result;
  const auto count = presentation.settings().paginated ? geometry.columns.size() : 1;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& column = geometry.columns[i];
    if (!presentation.settings().paginated)
      result.emplace_back(column.x(), 0, column.width(), geometry.view.height());
    else if (presentation.pageIndex() + static_cast<int>(i) < presentation.chapterPageCount())
      result.emplace_back(column.x(), column.y(), column.width(), column.height());
  }
  return result;
}

std::vector<NSRect> shownLines(const ViewerBookViewController& viewer)
{
  auto& presentation = reflowable(viewer);
  const auto geometry = presentation.geometry();
  std::vector<NSRect> lines;
  const auto add = [&](const QRectF& rect) { lines.emplace_back(rect.x(), rect.y(), rect.width(), rect.height()); };
  if (presentation.settings().paginated) {
    const auto& layout = presentation.chapterLayout(presentation.spineIndex());
    for (std::size_t i = 0; i < geometry.columns.size(); ++i) {
      const int page = presentation.pageIndex() + static_cast<int>(i);
      if (page >= layout.pageCount())
        break;
      const auto& column = geometry.columns[i];
      // By where they are drawn, not by offset: the cells of a table row share a line.
      const double top = page * geometry.sliceHeight;
      for (const auto& rect : layout.linesBetween(top + 0.5, top + geometry.sliceHeight - 0.5))
        add(rect.translated(column.x(), column.y() - top - presentation.pageScroll()));
    }
    return lines;
  }
  const auto& column = geometry.columns.front();
  double top = -presentation.scrollOffset();
  for (std::int32_t spine = presentation.spineIndex(); spine < presentation.spineCount() && top < geometry.view.height(); ++spine) {
    const auto& layout = presentation.chapterLayout(spine);
    for (const auto& rect : layout.linesBetween(-top, geometry.view.height() - top))
      add(rect.translated(column.x(), top));
    top += layout.height() + geometry.chapterGap;
  }
  return lines;
}

bool shows(const ViewerBookViewController& viewer, const JQBookLocation& location)
{
  return reflowable(viewer).shows(location);
}

void scrollBy(ViewerBookViewController& viewer, double dy)
{
  reflowable(viewer).scrollBy(dy);
}

namespace {

QScrollBar& scrollBar(const ViewerBookViewController& viewer)
{
  auto* bar = std::static_pointer_cast<detail::NativeHostView>(reflowable(viewer).view())->content().findChild<QScrollBar*>();
  if (!bar)
    throw std::logic_error("The page has no scroll bar.");
  return *bar;
}

} // namespace

int scrollBarValue(const ViewerBookViewController& viewer)
{
  return scrollBar(viewer).value();
}

void holdScrollBar(ViewerBookViewController& viewer, bool held)
{
  scrollBar(viewer).setSliderDown(held);
}

void dragScrollBar(ViewerBookViewController& viewer, int value)
{
  // As a drag moves it: the thumb's position, which reports the move while it is held.
  scrollBar(viewer).setSliderPosition(value);
}

std::optional<FrameCapture> drawnScrollBar(const ViewerBookViewController& viewer)
{
  auto& bar = scrollBar(viewer);
  if (bar.isHidden())
    return std::nullopt;
  return FrameCapture::ofImage(bar.grab().toImage());
}

void click(ViewerBookViewController& viewer, NSPoint at, int count)
{
  // As Qt delivers them: a press, then a double click for the second, a press again
  // for the third, each with its release.
  auto& presentation = reflowable(viewer);
  const QPointF point(at.x, at.y);
  presentation.forgetClicks();
  for (int click = 1; click <= count; ++click) {
    send(presentation, click == 2 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, point, Qt::LeftButton,
         Qt::LeftButton);
    send(presentation, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
  }
}

void stampedClick(ViewerBookViewController& viewer, NSPoint at, int nth, unsigned long stamp)
{
  auto& presentation = reflowable(viewer);
  const QPointF point(at.x, at.y);
  if (nth == 1)
    presentation.forgetClicks();
  send(presentation, nth == 2 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, point, Qt::LeftButton,
       Qt::LeftButton, stamp);
  send(presentation, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, stamp + 10);
}

void rightClick(ViewerBookViewController& viewer, NSPoint at)
{
  auto& presentation = reflowable(viewer);
  const QPointF point(at.x, at.y);
  send(presentation, QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
  send(presentation, QEvent::MouseButtonRelease, point, Qt::RightButton, Qt::NoButton);
}

void drag(ViewerBookViewController& viewer, NSPoint from, NSPoint to)
{
  auto& presentation = reflowable(viewer);
  send(presentation, QEvent::MouseButtonPress, QPointF(from.x, from.y), Qt::LeftButton, Qt::LeftButton);
  for (int step = 1; step <= 4; ++step) {
    const QPointF point(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
    send(presentation, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
  }
  send(presentation, QEvent::MouseButtonRelease, QPointF(to.x, to.y), Qt::LeftButton, Qt::NoButton);
}

void wheel(ViewerBookViewController& viewer, int angleDeltaX, int angleDeltaY)
{
  QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(angleDeltaX, angleDeltaY), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  reflowable(viewer).wheel(event);
}

void press(ViewerBookViewController& viewer, Key key)
{
  const int code = key == Key::left       ? Qt::Key_Left
                   : key == Key::right    ? Qt::Key_Right
                   : key == Key::up       ? Qt::Key_Up
                   : key == Key::down     ? Qt::Key_Down
                   : key == Key::pageUp   ? Qt::Key_PageUp
                   : key == Key::pageDown ? Qt::Key_PageDown
                                          : Qt::Key_Space;
  QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
  reflowable(viewer).key(event);
}

FrameCapture capture(const ViewerBookViewController& viewer)
{
  return FrameCapture::ofImage(drawn(viewer));
}

bool savePNG(const ViewerBookViewController& viewer, const std::string& path)
{
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  return drawn(viewer).save(QString::fromStdString(path), "PNG");
}

} // namespace ViewerTestHooks
