#pragma once

#include "platform/appkit/views/detail/WindowHost.h"

#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>

class NSMenu;
class NSWindow;
class NSWindowTabGroup;

namespace detail {

class TabFrame;

// The row of tabs above a group's content: one tab per window with its title and a
// close control, the selected one lighter; a tab dragged sideways moves.
class TabBar : public QWidget {
public:
  static constexpr int height = 28;
  static constexpr int closeSize = 16;

  explicit TabBar(TabFrame& frame);

  QRect tabRect(std::size_t index) const;
  QRect closeRect(std::size_t index) const;
  std::optional<std::size_t> tabAt(QPoint point) const;
  // The tabs as a screen reader and the tests read them: one window each.
  std::size_t tabCount() const { return count(); }
  std::shared_ptr<NSWindow> tabWindow(std::size_t index) const;
  bool isSelectedTab(std::size_t index) const;
  // The tab bar that the object is, or null; safe on any object (see ViewWidget::of).
  static TabBar* of(const QObject* object);
  ~TabBar() override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  std::size_t count() const;
  void showMenu(QPoint point, std::optional<std::size_t> at);

  TabFrame& frame_;
  NSWindow* pressed_ = nullptr;
  bool pressedOnClose_ = false;
  int pressX_ = 0;
  int grabOffset_ = 0;
  int dragX_ = 0;
  bool dragging_ = false;
  std::optional<std::size_t> hovered_;
};

// The top-level frame of a tab group: the main menu's bar (when the selected window
// shows one) and the tab bar above a stack of the windows' hosts, of which only the
// selected one shows. It speaks for the selected window to the desktop: its close,
// minimise and maximise requests, moves, resizes and activation. Right-clicking a
// tab selects it and offers the tab menu ("Move Tab to New Window", "Merge All
// Windows"), whose actions go through the responder chain.
class TabFrame : public QWidget, public MenuBarFrame {
public:
  explicit TabFrame(NSWindowTabGroup& group);
  ~TabFrame() override;

  NSWindowTabGroup& group() const { return group_; }
  TabBar& bar() const { return *bar_; }

  // The window's host becomes a child of the frame, or a top-level window again.
  void embed(WindowHost& host);
  void release(WindowHost& host);
  // Shows the selected window's host, hides the others, takes its title and flags.
  void showSelected();
  // The frame is the content rectangle (Qt's screen coordinates) with the bars above.
  void setContentGeometry(const QRect& content);
  void refreshMenuBar() override;
  // The tab bar's context menu.
  static std::shared_ptr<NSMenu> tabMenu();

  // A frame whose last tab goes while it handles an event of its own, or while an event
  // loop runs, dies after the event.
  static void dispose(std::unique_ptr<TabFrame> frame);
  // Marks the frame busy with an event for as long as it lives.
  class Busy {
  public:
    explicit Busy(TabFrame& frame) : frame_(frame) { ++frame_.busy_; }
    ~Busy() { --frame_.busy_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    TabFrame& frame_;
  };

protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void layOut();
  // Above the content: the menu bar and the tab bar.
  int barsHeight() const;
  // The largest of the tabs' least content sizes: the frame they share keeps to it.
  NSSize leastSharedSize() const;
  void reportGeometry();
  NSWindow* selected() const;

  NSWindowTabGroup& group_;
  TabBar* bar_;
  int busy_ = 0;
};

} // namespace detail
