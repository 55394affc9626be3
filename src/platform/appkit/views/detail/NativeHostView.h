#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace detail {

class NativeHostFilter;

// A view whose content is a native Qt widget, handed over by another stand-in (web
// views, the reader's page). The widget fills the view and takes mouse and key input
// itself; its focus changes become first-responder changes of the window, and wheel
// events pass through scrollWheel first. A modal session takes its input as a view's. Only Qt types are declared here, so that a
// stand-in can derive from it without pulling Qt into its own headers.
class NativeHostView : public NSView {
public:
  NativeHostView(NSRect frame, std::unique_ptr<QWidget> content);
  ~NativeHostView() override;

  QWidget& content() const { return *content_; }

  void setFrame(NSRect frame) override;
  bool acceptsFirstResponder() const override { return true; }
  // Hands the event to the native widget. An override may send it elsewhere instead
  // (an enclosing scroll view); what the native widget leaves goes up the chain.
  void scrollWheel(const NSEvent& event) override;

private:
  friend class NativeHostFilter;

  void contentFocusIn();
  // `byClick`: Qt moved the focus for a mouse press.
  void contentFocusOut(bool byClick);
  // True when the event was handled here rather than by Qt's own delivery.
  bool interceptWheel(QWidget& target, const QWheelEvent& event);
  // While a modal session blocks the view's window: keys go to the session's window,
  // presses go nowhere.
  bool interceptKey(const QKeyEvent& event);
  bool blockedByModal() const;
  // The application's event monitors and filters see presses in the native widget as any
  // other (a transient popover closes); true when a filter keeps the press from it.
  bool screenPress(QWidget& target, const QMouseEvent& event);
  void deliverWheel(const NSEvent& event);
  bool sendWheelToContent(const NSEvent& event);
  void refocusFirstResponder();

  QWidget* content_; // a Qt child of the view's widget, deleted with it
  std::unique_ptr<NativeHostFilter> filter_;
  QWidget* wheelTarget_ = nullptr;
  const QWheelEvent* pendingWheel_ = nullptr;
  bool passingWheel_ = false;
};

} // namespace detail
