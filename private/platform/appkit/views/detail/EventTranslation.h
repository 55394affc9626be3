#pragma once

#include "platform/appkit/views/NSEvent.h"

#include <QPointF>
#include <Qt>

#include <cstdint>
#include <memory>
#include <optional>

class QInputEvent;
class QKeyEvent;
class QNativeGestureEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace detail {

// Qt input as AppKit events. Command is Ctrl, Control is Meta and Option is Alt.
class EventTranslation {
public:
  static std::uint16_t keyCode(int qtKey, Qt::KeyboardModifiers modifiers);
  static NSEventModifierFlags modifierFlags(Qt::KeyboardModifiers modifiers);
  // None for X11's auto-repeat releases, which are dropped so that a key-up arrives
  // once, at the real release.
  static std::optional<NSEvent> keyEvent(const QKeyEvent& event, const std::shared_ptr<NSWindow>& window);
  static std::optional<NSEvent> mouseEvent(const QMouseEvent& event, QWidget& widget,
                                           const std::shared_ptr<NSWindow>& window);
  static NSEvent scrollEvent(const QWheelEvent& event, QWidget& widget, const std::shared_ptr<NSWindow>& window);
  // A pinch (Qt's native zoom gesture, with its begin and end); none for other gestures.
  static std::optional<NSEvent> magnifyEvent(const QNativeGestureEvent& event, QWidget& widget,
                                             const std::shared_ptr<NSWindow>& window);
  // When a press was made, in seconds, for counting clicks: the window system's stamp,
  // so that two presses the application handles far apart (it was busy between them)
  // or close together (handled at once after a pause) count as they were made; `now`
  // for an input that carries no stamp.
  static double pressTime(const QInputEvent& event, double now);
  // The platform's button number: left 0, right 1, middle 2, back 3, forward 4; -1 for
  // buttons it has no number for.
  static long buttonNumber(Qt::MouseButton button);
  // The window point of a position in a widget of the window.
  static NSPoint windowPoint(QPointF position, QWidget& widget, const NSWindow& window);
  // A device that reports no phase gets began after 0.3 s of quiet, else changed.
  static NSEventPhase wheelPhase(Qt::ScrollPhase qtPhase, double now);
};

} // namespace detail
