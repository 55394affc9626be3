#include "platform/appkit/views/detail/EventTranslation.h"

#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ClickCounter.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/MainScheduler.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QStyleHints>
#include <QWheelEvent>

#include <unordered_map>

namespace detail {

namespace {

const std::unordered_map<int, std::uint16_t>& keyTable()
{
  static const std::unordered_map<int, std::uint16_t> table = {
      {Qt::Key_A, 0},         {Qt::Key_S, 1},          {Qt::Key_D, 2},          {Qt::Key_F, 3},
      {Qt::Key_H, 4},         {Qt::Key_G, 5},          {Qt::Key_Z, 6},          {Qt::Key_X, 7},
      {Qt::Key_C, 8},         {Qt::Key_V, 9},          {Qt::Key_B, 11},         {Qt::Key_Q, 12},
      {Qt::Key_W, 13},        {Qt::Key_E, 14},         {Qt::Key_R, 15},         {Qt::Key_Y, 16},
      {Qt::Key_T, 17},        {Qt::Key_1, 18},         {Qt::Key_2, 19},         {Qt::Key_3, 20},
      {Qt::Key_4, 21},        {Qt::Key_6, 22},         {Qt::Key_5, 23},         {Qt::Key_Equal, 24},
      {Qt::Key_Plus, 24},     {Qt::Key_9, 25},         {Qt::Key_7, 26},         {Qt::Key_Minus, 27},
      {Qt::Key_8, 28},        {Qt::Key_0, 29},         {Qt::Key_BracketRight, 30}, {Qt::Key_O, 31},
      {Qt::Key_U, 32},        {Qt::Key_BracketLeft, 33}, {Qt::Key_I, 34},       {Qt::Key_P, 35},
      {Qt::Key_Return, 36},   {Qt::Key_L, 37},         {Qt::Key_J, 38},         {Qt::Key_Apostrophe, 39},
      {Qt::Key_K, 40},        {Qt::Key_Semicolon, 41}, {Qt::Key_Backslash, 42}, {Qt::Key_Comma, 43},
      {Qt::Key_Slash, 44},    {Qt::Key_N, 45},         {Qt::Key_M, 46},         {Qt::Key_Period, 47},
      {Qt::Key_Tab, 48},      {Qt::Key_Backtab, 48},   {Qt::Key_Space, 49},     {Qt::Key_QuoteLeft, 50},
      {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53},   {Qt::Key_F5, 96},        {Qt::Key_F6, 97},
      {Qt::Key_F7, 98},       {Qt::Key_F3, 99},        {Qt::Key_F8, 100},       {Qt::Key_F9, 101},
      {Qt::Key_F11, 103},     {Qt::Key_F10, 109},      {Qt::Key_F12, 111},      {Qt::Key_Home, 115},
      {Qt::Key_PageUp, 116},  {Qt::Key_Delete, 117},   {Qt::Key_F4, 118},       {Qt::Key_End, 119},
      {Qt::Key_F2, 120},      {Qt::Key_PageDown, 121}, {Qt::Key_F1, 122},       {Qt::Key_Left, 123},
      {Qt::Key_Right, 124},   {Qt::Key_Down, 125},     {Qt::Key_Up, 126},
  };
  return table;
}

constexpr std::uint16_t unknownKey = 0xFFFF;

} // namespace

std::uint16_t EventTranslation::keyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
  if (qtKey == Qt::Key_Enter)
    return modifiers.testFlag(Qt::KeypadModifier) ? NSKeyCode::keypadEnter : NSKeyCode::returnKey;
  auto found = keyTable().find(qtKey);
  return found == keyTable().end() ? unknownKey : found->second;
}

NSEventModifierFlags EventTranslation::modifierFlags(Qt::KeyboardModifiers modifiers)
{
  NSEventModifierFlags flags;
  if (modifiers.testFlag(Qt::ShiftModifier))
    flags = flags | NSEventModifierFlags::shift;
  if (modifiers.testFlag(Qt::ControlModifier))
    flags = flags | NSEventModifierFlags::command;
  if (modifiers.testFlag(Qt::MetaModifier))
    flags = flags | NSEventModifierFlags::control;
  if (modifiers.testFlag(Qt::AltModifier))
    flags = flags | NSEventModifierFlags::option;
  if (modifiers.testFlag(Qt::KeypadModifier))
    flags = flags | NSEventModifierFlags::numericPad;
  return flags;
}

std::optional<NSEvent> EventTranslation::keyEvent(const QKeyEvent& event, const std::shared_ptr<NSWindow>& window)
{
  const bool down = event.type() == QEvent::KeyPress;
  if (!down && event.isAutoRepeat())
    return std::nullopt;
  auto flags = modifierFlags(event.modifiers());
  if (event.key() == Qt::Key_Backtab)
    flags = flags | NSEventModifierFlags::shift;
  const std::string text = event.text().toStdString();
  return NSEvent::keyEvent(down ? NSEventType::keyDown : NSEventType::keyUp, flags, MainScheduler::main().now(),
                           window, text, text, down && event.isAutoRepeat(), keyCode(event.key(), event.modifiers()));
}

NSPoint EventTranslation::windowPoint(QPointF position, QWidget& widget, const NSWindow& window)
{
  QWidget& host = window.host();
  // A widget in a window embedded in the host's (a web view's) maps through the screen.
  const QPointF inHost = &widget == &host || host.isAncestorOf(&widget) ? widget.mapTo(&host, position)
                                                                       : host.mapFromGlobal(widget.mapToGlobal(position));
  return Geometry::pointerPoint(inHost, window.host().height(), window.host().devicePixelRatioF());
}

double EventTranslation::pressTime(const QInputEvent& event, double now)
{
  return event.timestamp() != 0 ? static_cast<double>(event.timestamp()) / 1000.0 : now;
}

std::optional<NSEvent> EventTranslation::mouseEvent(const QMouseEvent& event, QWidget& widget,
                                                    const std::shared_ptr<NSWindow>& window)
{
  static ClickCounter counter;
  const NSPoint point = windowPoint(event.position(), widget, *window);
  const double now = MainScheduler::main().now();
  const auto flags = modifierFlags(event.modifiers());
  static long lastCount = 1;
  switch (event.type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseButtonRelease: {
    const long number = buttonNumber(event.button());
    if (number < 0)
      return std::nullopt;
    const bool down = event.type() != QEvent::MouseButtonRelease;
    if (down)
      lastCount = counter.press(int(number), point, pressTime(event, now), NSEvent::doubleClickInterval());
    const NSEventType type = number == 0   ? (down ? NSEventType::leftMouseDown : NSEventType::leftMouseUp)
                             : number == 1 ? (down ? NSEventType::rightMouseDown : NSEventType::rightMouseUp)
                                           : (down ? NSEventType::otherMouseDown : NSEventType::otherMouseUp);
    return NSEvent::mouseEvent(type, point, flags, now, window, lastCount, number);
  }
  case QEvent::MouseMove:
    if (event.buttons() & Qt::LeftButton)
      return NSEvent::mouseEvent(NSEventType::leftMouseDragged, point, flags, now, window, lastCount);
    if (event.buttons() & Qt::RightButton)
      return NSEvent::mouseEvent(NSEventType::rightMouseDragged, point, flags, now, window, lastCount);
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
      if (event.buttons() & button)
        return NSEvent::mouseEvent(NSEventType::otherMouseDragged, point, flags, now, window, lastCount,
                                   buttonNumber(button));
    return NSEvent::mouseEvent(NSEventType::mouseMoved, point, flags, now, window, 0);
  default:
    return std::nullopt;
  }
}

long EventTranslation::buttonNumber(Qt::MouseButton button)
{
  switch (button) {
  case Qt::LeftButton:
    return 0;
  case Qt::RightButton:
    return 1;
  case Qt::MiddleButton:
    return 2;
  case Qt::BackButton:
    return 3;
  case Qt::ForwardButton:
    return 4;
  default:
    return -1;
  }
}

NSEventPhase EventTranslation::wheelPhase(Qt::ScrollPhase qtPhase, double now)
{
  static double lastPlainWheel = -1;
  switch (qtPhase) {
  case Qt::ScrollBegin:
    return NSEventPhase::began;
  case Qt::ScrollUpdate:
    return NSEventPhase::changed;
  case Qt::ScrollEnd:
    return NSEventPhase::ended;
  case Qt::ScrollMomentum:
    return NSEventPhase::none;
  case Qt::NoScrollPhase:
    break;
  }
  // A clock that went back (a test's fresh clock) starts over as after quiet.
  const bool quiet = lastPlainWheel < 0 || now < lastPlainWheel || now - lastPlainWheel >= 0.3;
  lastPlainWheel = now;
  return quiet ? NSEventPhase::began : NSEventPhase::changed;
}

std::optional<NSEvent> EventTranslation::magnifyEvent(const QNativeGestureEvent& event, QWidget& widget,
                                                     const std::shared_ptr<NSWindow>& window)
{
  NSEventPhase phase;
  switch (event.gestureType()) {
  case Qt::BeginNativeGesture:
    phase = NSEventPhase::began;
    break;
  case Qt::ZoomNativeGesture:
    phase = NSEventPhase::changed;
    break;
  case Qt::EndNativeGesture:
    phase = NSEventPhase::ended;
    break;
  default:
    return std::nullopt;
  }
  const CGFloat amount = phase == NSEventPhase::changed ? event.value() : 0;
  return NSEvent::magnifyEvent(windowPoint(event.position(), widget, *window), MainScheduler::main().now(), window,
                               amount, phase);
}

NSEvent EventTranslation::scrollEvent(const QWheelEvent& event, QWidget& widget, const std::shared_ptr<NSWindow>& window)
{
  const double now = MainScheduler::main().now();
  const NSPoint point = windowPoint(event.position(), widget, *window);
  const bool precise = !event.pixelDelta().isNull();
  CGFloat dx, dy;
  if (precise) {
    dx = event.pixelDelta().x();
    dy = event.pixelDelta().y();
  } else {
    const int lines = QGuiApplication::styleHints()->wheelScrollLines();
    dx = event.angleDelta().x() / 120.0 * lines;
    dy = event.angleDelta().y() / 120.0 * lines;
  }
  const NSEventPhase momentum = event.phase() == Qt::ScrollMomentum ? NSEventPhase::changed : NSEventPhase::none;
  return NSEvent::scrollEvent(point, now, window, dx, dy, precise, wheelPhase(event.phase(), now), momentum,
                              modifierFlags(event.modifiers()));
}

} // namespace detail
