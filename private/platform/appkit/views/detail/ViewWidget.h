#pragma once

#include <QImage>
#include <QWidget>

#include <unordered_map>

class NSView;
struct NSRect;
class QPainter;

namespace detail {

// The widget behind every view: paints the view's layer and drawing, and turns Qt's
// input into events of the view's window. Placed absolutely by the view.
class ViewWidget : public QWidget {
public:
  explicit ViewWidget(NSView& view);
  ~ViewWidget() override;

  // The view widget that the object is, or null. Safe on any object, also one of a
  // library built without run-time type information (the web engine's), where a
  // dynamic_cast would crash, and on one whose destruction has begun.
  static ViewWidget* of(const QObject* object);

  NSView& view() const { return view_; }
  // Paints the view alone (not its subviews) as a paint event would; the view draws
  // the dirty rectangle when one is given (printing), else its bounds.
  void paintView(QPainter& painter, bool withLayerTransform = true, const NSRect* dirtyRect = nullptr);
  // What the view or one of its subviews shows changed: every snapshot that holds it
  // is painted again.
  static void contentChanged(NSView& view);
  // The view's opacity or transform changed, not what it draws: the snapshots above it
  // put it in again.
  static void compositingChanged(NSView& view);
  // Takes a widget out of its window (to no parent, or a window of its own). Qt would
  // leave the window's remembered focus child on a widget inside it; once that widget
  // dies, the window's next key event reaches freed memory.
  static void detach(QWidget& widget, Qt::WindowFlags flags = {});
  // The snapshot is no longer shown; its memory goes.
  void dropSnapshot();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }

private:
  // The view and its subtree painted untransformed into an image, then drawn with the
  // layer's transform.
  // Kept while only its opacity or transform changes (a fade paints it every frame).
  void paintSnapshot(QPainter& painter);
  QImage composeSnapshot();
  // What changed under `from` (a subview on the way up), or in the view itself when null.
  static void snapshotsChanged(NSView& view, const NSView* from);

  NSView& view_;
  // While it shows a snapshot: the view's own drawing (its subviews' shadows included),
  // each subview's, and the two put together. A fade inside one subview, or a change in
  // it, paints that subview alone again.
  QImage snapshotBase_;
  std::unordered_map<const NSView*, QImage> snapshotParts_;
  QImage snapshot_;
  bool paintingSnapshot_ = false;
  bool changedWhilePainting_ = false;
};

} // namespace detail
