#pragma once

class NSView;
class NSWindow;
class QPainter;
class QRegion;

namespace detail {

// The focus ring of a view: 3 points wide around the outside of the shape its
// drawFocusRingMask() fills, in the accent colour at half opacity, or in white or
// black where the ground behind the view is too close to the accent to show it.
class FocusRing {
public:
  // How far past the mask's bounds the ring may paint, antialiasing included.
  static constexpr int outset = 5;
  // Whether the view shows its ring now: the key window's first responder, shown, a
  // ring type other than none and a non-empty mask, and no click since the last key
  // that left the focus where it was.
  static bool isShown(const NSView& view);
  // A click that leaves the focus where it was hides the window's ring, so that it
  // shows where the keys act and not beside what the pointer just chose; the next key
  // pressed in the window, or a click that moves the focus, shows it again. Answers
  // whether that changed anything.
  static bool setHiddenByPointer(const NSWindow& window, bool hidden);
  static bool isHiddenByPointer(const NSWindow& window);
  // Paints the ring on a painter whose origin is the view's top-left corner, within
  // `clip` (in those coordinates).
  static void paint(QPainter& painter, NSView& view, const QRegion& clip);
};

} // namespace detail
