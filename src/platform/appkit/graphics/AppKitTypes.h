#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

// Geometry and range value types of the kit, in AppKit coordinates (origin at the
// bottom left, y up, unless a view is flipped).
using CGFloat = double;

struct NSPoint {
  CGFloat x = 0;
  CGFloat y = 0;
  friend bool operator==(const NSPoint&, const NSPoint&) = default;
};
using CGPoint = NSPoint;

struct NSSize {
  CGFloat width = 0;
  CGFloat height = 0;
  friend bool operator==(const NSSize&, const NSSize&) = default;
};
using CGSize = NSSize;

struct NSRect {
  NSPoint origin;
  NSSize size;

  NSRect() = default;
  NSRect(NSPoint o, NSSize s) : origin(o), size(s) {}
  NSRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) : origin{x, y}, size{w, h} {}

  CGFloat minX() const { return origin.x; }
  CGFloat minY() const { return origin.y; }
  CGFloat maxX() const { return origin.x + size.width; }
  CGFloat maxY() const { return origin.y + size.height; }
  CGFloat midX() const { return origin.x + size.width / 2; }
  CGFloat midY() const { return origin.y + size.height / 2; }
  CGFloat width() const { return size.width; }
  CGFloat height() const { return size.height; }
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  bool contains(NSPoint p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  bool intersects(const NSRect& r) const
  {
    return !isEmpty() && !r.isEmpty() && minX() < r.maxX() && r.minX() < maxX() && minY() < r.maxY() &&
           r.minY() < maxY();
  }
  NSRect intersection(const NSRect& r) const;
  NSRect unionWith(const NSRect& r) const;
  NSRect insetBy(CGFloat dx, CGFloat dy) const { return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy}; }
  NSRect offsetBy(CGFloat dx, CGFloat dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }

  friend bool operator==(const NSRect&, const NSRect&) = default;
};
using CGRect = NSRect;

inline const NSRect NSZeroRect{};
inline const NSPoint NSZeroPoint{};
inline const NSSize NSZeroSize{};

inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {x, y, w, h}; }
inline NSPoint NSMakePoint(CGFloat x, CGFloat y) { return {x, y}; }
inline NSSize NSMakeSize(CGFloat w, CGFloat h) { return {w, h}; }

inline NSRect NSRect::intersection(const NSRect& r) const
{
  CGFloat x0 = minX() > r.minX() ? minX() : r.minX();
  CGFloat y0 = minY() > r.minY() ? minY() : r.minY();
  CGFloat x1 = maxX() < r.maxX() ? maxX() : r.maxX();
  CGFloat y1 = maxY() < r.maxY() ? maxY() : r.maxY();
  if (x1 <= x0 || y1 <= y0)
    return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

inline NSRect NSRect::unionWith(const NSRect& r) const
{
  if (isEmpty())
    return r;
  if (r.isEmpty())
    return *this;
  CGFloat x0 = minX() < r.minX() ? minX() : r.minX();
  CGFloat y0 = minY() < r.minY() ? minY() : r.minY();
  CGFloat x1 = maxX() > r.maxX() ? maxX() : r.maxX();
  CGFloat y1 = maxY() > r.maxY() ? maxY() : r.maxY();
  return {x0, y0, x1 - x0, y1 - y0};
}

struct NSEdgeInsets {
  CGFloat top = 0;
  CGFloat left = 0;
  CGFloat bottom = 0;
  CGFloat right = 0;
  friend bool operator==(const NSEdgeInsets&, const NSEdgeInsets&) = default;
};

// Counts bytes of UTF-8 text.
struct NSRange {
  std::size_t location = 0;
  std::size_t length = 0;
  std::size_t upperBound() const { return location + length; }
  friend bool operator==(const NSRange&, const NSRange&) = default;
};

inline constexpr std::size_t NSNotFound = std::numeric_limits<std::ptrdiff_t>::max();
inline NSRange NSMakeRange(std::size_t location, std::size_t length) { return {location, length}; }

// Tag of the construction path that scene factories use (views and controllers made
// "from a storyboard").
struct NSCoder {};

enum class NSUserInterfaceLayoutDirection { leftToRight = 0, rightToLeft = 1 };

// The state of a button, cell or menu item (a check mark when on).
enum class NSControlStateValue : long { mixed = -1, off = 0, on = 1 };

inline const NSSize NSViewNoIntrinsicMetricSize{-1, -1};
inline constexpr CGFloat NSViewNoIntrinsicMetric = -1;
