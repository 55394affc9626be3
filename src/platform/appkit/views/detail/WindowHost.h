#pragma once

#include <QWidget>

class NSWindow;

namespace detail {

// The top-level widget of a window: holds the content view's widget, tracks the
// pointer and keeps Qt's own Tab chain out of the way.
class WindowHost : public QWidget {
public:
  explicit WindowHost(NSWindow& window);

  NSWindow& window() const { return window_; }

protected:
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }

private:
  NSWindow& window_;
};

} // namespace detail
