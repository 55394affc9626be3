#pragma once

// How an image button shows in a picture, as a person sees it: whether a push button's
// bezel is drawn round its picture, and how much of its box the picture takes.
//   - The ground is the most common colour of a ring two pixels outside the box.
//   - A bezel draws its rounded edge one pixel in from the box all round. Near each
//     corner, where a centred picture leaves the ground bare, the pixels of that line
//     are counted when they are not the ground.
//   - The picture is what stands out from the ground inside the box (as in IconInk.h);
//     its extent is given as a share of the box, since inside a bezel the picture is
//     also shrunk to the bezel's inset content.
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSView.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

struct ImageButtonLook {
  CGColor ground;
  int bezelPixels = 0;
  // Of the line one pixel in from the top edge, between the rounded corners: where a
  // bezel's edge runs above a titled button's text.
  int topEdgePixels = 0;
  double pictureWidth = 0;
  double pictureHeight = 0;
};

// `box` is the button's rectangle in the picture (top-left origin, in pixels); the
// picture's pixels stand `contrast` levels of luminance (of 255) or more off the ground.
inline ImageButtonLook imageButtonLook(const FrameCapture& picture, const QRect& box, int contrast = 60)
{
  const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < picture.width() && y < picture.height(); };
  const auto key = [](const CGColor& c) {
    return std::tuple{int(std::lround(c.red * 32)), int(std::lround(c.green * 32)), int(std::lround(c.blue * 32))};
  };
  std::map<std::tuple<int, int, int>, std::pair<int, CGColor>> counts;
  const QRect ring = box.adjusted(-2, -2, 2, 2);
  for (int x = ring.left(); x <= ring.right(); ++x)
    for (int y = ring.top(); y <= ring.bottom(); ++y)
      if ((x == ring.left() || x == ring.right() || y == ring.top() || y == ring.bottom()) && inside(x, y)) {
        auto& entry = counts[key(picture.pixel(x, y))];
        entry = {entry.first + 1, picture.pixel(x, y)};
      }
  ImageButtonLook look;
  int most = 0;
  for (const auto& [unused, entry] : counts)
    if (entry.first > most)
      std::tie(most, look.ground) = entry;

  const auto differs = [&](const CGColor& c) {
    return std::abs(c.red - look.ground.red) + std::abs(c.green - look.ground.green) +
               std::abs(c.blue - look.ground.blue) >
           0.12;
  };
  // Near each corner: on the line one pixel in from the edge, along both sides from 2
  // to a fifth of the side, where the bezel's rounded corner meets its straight edge.
  const int w = box.width(), h = box.height();
  constexpr int in = 1;
  for (int along = 2; along <= std::max(2, std::min(w, h) / 5); ++along)
    for (const auto& [x, y] : {std::pair{along, in}, std::pair{in, along}, std::pair{w - 1 - along, in},
                               std::pair{w - 1 - in, along}, std::pair{along, h - 1 - in}, std::pair{in, h - 1 - along},
                               std::pair{w - 1 - along, h - 1 - in}, std::pair{w - 1 - in, h - 1 - along}})
      if (inside(box.left() + x, box.top() + y))
        look.bezelPixels += differs(picture.pixel(box.left() + x, box.top() + y)) ? 1 : 0;

  for (int x = 6; x < w - 6; ++x)
    if (inside(box.left() + x, box.top() + in))
      look.topEdgePixels += differs(picture.pixel(box.left() + x, box.top() + in)) ? 1 : 0;

  const auto luminance = [](const CGColor& c) { return 255 * (0.299 * c.red + 0.587 * c.green + 0.114 * c.blue); };
  const double groundLuminance = luminance(look.ground);
  int left = box.right() + 1, right = box.left() - 1, top = box.bottom() + 1, bottom = box.top() - 1;
  for (int x = box.left(); x <= box.right(); ++x)
    for (int y = box.top(); y <= box.bottom(); ++y)
      if (inside(x, y) && std::abs(luminance(picture.pixel(x, y)) - groundLuminance) >= contrast) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right >= left) {
    look.pictureWidth = double(right - left + 1) / w;
    look.pictureHeight = double(bottom - top + 1) / h;
  }
  return look;
}

// The view's rectangle in a picture of `root` (FrameCapture::of(root)).
inline QRect boxInPicture(NSView& view, NSView& root)
{
  const NSRect r = view.convertTo(view.bounds(), &root);
  const CGFloat top = root.isFlipped() ? r.minY() : root.bounds().height() - r.maxY();
  return QRect(int(std::lround(r.minX())), int(std::lround(top)), int(std::lround(r.width())),
               int(std::lround(r.height())));
}
