#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/detail/MenuBar.h"

#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class NSDraggingInfo;
class NSWindow;
class QDropEvent;
enum class NSDragOperation : unsigned;

namespace detail {

class WindowOutline;

// The top-level widget of a window: holds the main menu's bar (when the window shows
// one) above the content area with the frame view's widget, tracks the pointer, keeps
// Qt's own Tab chain out of the way and reports what the desktop does to the window
// (moves, resizes, activation, the close button).
// The desktop's decorations around a top-level widget (top, left, bottom, right), once it
// has framed it: a window not yet on screen shows none, which measures nothing.
std::optional<NSEdgeInsets> desktopDecorations(const QWidget& window);
// Calls `exposed` each time the top-level widget's native window is exposed; the first
// exposure comes once the desktop has framed the window. Installed once per widget.
void watchExposure(QWidget& window, std::function<void()> exposed);

// The kit's panels that are Qt dialogs of their own (the open panel, the print panel) are
// marked so: while one is up it stands for the application's key window on the desktop,
// and a window of ours asked forward in code does not take the keyboard from it.
void markAsKitPanel(QWidget& dialog);
// The panel of the kit that has the keyboard, else one that is up, else none.
QWidget* shownKitPanel();
// Whether the panel has the keyboard, or is on its way to it: shown, and not yet given
// it by the desktop.
bool kitPanelHoldsTheKeys(const QWidget& panel);

class WindowHost : public QWidget, public MenuBarFrame {
public:
  // How the window's style maps onto the desktop's frame.
  struct Style {
    bool frameless = false;
    bool closable = true;
    bool miniaturizable = true;
    bool resizable = true;
    bool staysOnTop = false;
    bool child = false;
    bool translucent = false;
    // A frameless window that keeps its title bar's close button draws that button
    // itself, where the platform puts it (a popup would otherwise close only by key).
    bool closeButton = false;
    // A frameless window with a shadow shows its edge: the desktop draws no frame round
    // it, so a line round what it paints stands in for the platform's window shadow.
    bool edged = false;
  };

  explicit WindowHost(NSWindow& window);
  ~WindowHost() override;

  // The window host that the object is, or null; safe on any object (see ViewWidget::of).
  static WindowHost* of(const QObject* object);

  NSWindow& window() const { return window_; }
  // Holds the frame view's widget, below the menu bar.
  QWidget& contentArea() const { return *content_; }
  // Places the host so that its content area covers the rectangle (Qt's screen
  // coordinates); inside a tab frame, the frame places it.
  void setContentGeometry(const QRect& content);
  // The bar shows while the window is a frame of its own that shows the main menu.
  void refreshMenuBar() override;

  static Qt::WindowFlags flags(const Style& style);
  // Answers whether the window, shown, had to be hidden and shown again for the change.
  bool applyStyle(const Style& style);
  // A window the user cannot resize keeps its size; otherwise the limits apply
  // (a zero limit is none).
  void applySizeLimits(NSSize size, bool resizable, NSSize minSize, NSSize maxSize);
  // A child window stays above its parent; none detaches it.
  void setTransientParent(WindowHost* parent);
  // A window of its own shape (a popover's bubble) has a see-through background,
  // whatever its colour.
  void setShaped();
  // A see-through window on a desktop that does not composite takes the shape of what
  // it paints, where it would otherwise show black. Its content changes (it shows,
  // resizes, lays out) mark the shape, which is taken at the end of the turn.
  void noteContentChanged() { shapeDirty_ = true; }
  void shapeIfNeeded();
  // The drawn close button while it shows, else null.
  QWidget* closeButton() const;

protected:
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }
  // The desktop's drags over the window reach the window's drop side (another
  // program's files, or a drag the application began).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void reportGeometry();
  void layOutContent();
  QRect contentGeometry() const;
  NSDraggingInfo& dragInfo(const QDropEvent& event);
  void answer(QDropEvent& event, NSDragOperation operation);
  void showCloseButton(bool shown);
  // What the window paints whole (a see-through window's opaque part), in its pixels.
  QRegion paintedRegion();
  void showEdge(const QRegion& painted);

  NSWindow& window_;
  QWidget* content_;
  QWidget* closeButton_ = nullptr; // the drawn close button of a frameless window
  WindowOutline* edge_ = nullptr; // the edge of an edged window, made when first shown
  QRegion edgeRegion_;                  // what the edge goes round
  NSSize limitsSize_;
  bool limitsResizable_ = true;
  NSSize minSize_;
  NSSize maxSize_;
  bool shaped_ = false;
  bool translucent_ = false;
  bool edged_ = false;
  bool maskedByContent_ = false;
  bool shapeDirty_ = false;
  std::unique_ptr<NSDraggingInfo> dragInfo_; // while a drag is over the window
  unsigned dragOperation_ = 0;                 // what the destination last answered
};

} // namespace detail
