#include "platform/appkit/views/detail/LayerPainter.h"

#include "platform/appkit/layers/CAShapeLayer.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/graphics/detail/AppearanceScope.h"
#include "platform/appkit/graphics/detail/PaintContext.h"
#include "platform/appkit/graphics/detail/QtColor.h"
#include "platform/appkit/graphics/detail/QtPath.h"
#include "platform/appkit/graphics/detail/QtShadow.h"
#include "platform/appkit/views/detail/FocusRing.h"
#include "platform/appkit/views/detail/ViewWidget.h"

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace detail {

namespace {

QPainterPath roundedOutline(const QRectF& rect, qreal cornerRadius, CACornerMask corners, bool flipped)
{
  const qreal radius = std::min({cornerRadius, rect.width() / 2, rect.height() / 2});
  QPainterPath path;
  if (radius <= 0) {
    path.addRect(rect);
    return path;
  }
  auto round = [&](unsigned corner) { return corners.contains(corner) ? radius : 0.0; };
  // The mask names corners in the layer's own sense; which are on top depends on flipping.
  const unsigned topLeft = flipped ? CACornerMask::layerMinXMinYCorner : CACornerMask::layerMinXMaxYCorner;
  const unsigned topRight = flipped ? CACornerMask::layerMaxXMinYCorner : CACornerMask::layerMaxXMaxYCorner;
  const unsigned bottomLeft = flipped ? CACornerMask::layerMinXMaxYCorner : CACornerMask::layerMinXMinYCorner;
  const unsigned bottomRight = flipped ? CACornerMask::layerMaxXMaxYCorner : CACornerMask::layerMaxXMinYCorner;
  const qreal tl = round(topLeft), tr = round(topRight), bl = round(bottomLeft), br = round(bottomRight);
  path.moveTo(rect.left() + tl, rect.top());
  path.lineTo(rect.right() - tr, rect.top());
  path.quadTo(rect.right(), rect.top(), rect.right(), rect.top() + tr);
  path.lineTo(rect.right(), rect.bottom() - br);
  path.quadTo(rect.right(), rect.bottom(), rect.right() - br, rect.bottom());
  path.lineTo(rect.left() + bl, rect.bottom());
  path.quadTo(rect.left(), rect.bottom(), rect.left(), rect.bottom() - bl);
  path.lineTo(rect.left(), rect.top() + tl);
  path.quadTo(rect.left(), rect.top(), rect.left() + tl, rect.top());
  path.closeSubpath();
  return path;
}

QPainterPath borderRing(const QRectF& rect, const CALayer& layer, qreal width, bool flipped)
{
  QPainterPath ring = roundedOutline(rect, layer.cornerRadius(), layer.maskedCorners(), flipped);
  ring.addPath(roundedOutline(rect.adjusted(width, width, -width, -width), std::max(0.0, layer.cornerRadius() - width),
                              layer.maskedCorners(), flipped));
  ring.setFillRule(Qt::OddEvenFill);
  return ring;
}

// Rounded fills cost a path rasterisation each; a list or grid repeats the same few
// shapes, so a shape met a second time is rasterised once and then copied. Shapes met
// once are painted directly, so that many distinct shapes cost no more than before.
struct ChromeKey {
  qreal width, height, borderWidth, radius, scale;
  QRgb color;
  unsigned corners;
  bool flipped;
  auto tie() const { return std::tie(width, height, borderWidth, radius, scale, color, corners, flipped); }
  bool operator<(const ChromeKey& other) const { return tie() < other.tie(); }
};

bool atWholePixels(const QPainter& painter, const QRectF& rect)
{
  const QTransform& t = painter.deviceTransform();
  auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
  return t.type() <= QTransform::TxTranslate && whole(t.dx()) && whole(t.dy()) && whole(rect.left()) &&
         whole(rect.top());
}

QImage rasterise(const QRectF& rect, const ChromeKey& key, const QPainterPath& path)
{
  QImage image(int(std::ceil(rect.width() * key.scale)), int(std::ceil(rect.height() * key.scale)),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(key.scale);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(path, QColor::fromRgba(key.color));
  return image;
}

void fillCached(QPainter& painter, const QRectF& rect, const ChromeKey& key,
                const std::function<QPainterPath(const QRectF&)>& path)
{
  static std::map<ChromeKey, QImage> cache; // a null image: met once so far
  auto found = cache.find(key);
  if (found == cache.end()) {
    if (cache.size() >= 512)
      cache.clear();
    cache.emplace(key, QImage());
    painter.fillPath(path(rect), QColor::fromRgba(key.color));
    return;
  }
  if (found->second.isNull())
    found->second = rasterise(rect, key, path(QRectF(QPointF(0, 0), rect.size())));
  painter.drawImage(rect.topLeft(), found->second);
}

// Fills the layer's outline (or its border ring when borderWidth > 0).
void fillChrome(QPainter& painter, const QRectF& rect, const CALayer& layer, bool flipped, const QColor& color,
                qreal borderWidth)
{
  auto path = [&](const QRectF& r) {
    return borderWidth > 0 ? borderRing(r, layer, borderWidth, flipped)
                           : roundedOutline(r, layer.cornerRadius(), layer.maskedCorners(), flipped);
  };
  if (!atWholePixels(painter, rect)) {
    painter.fillPath(path(rect), color);
    return;
  }
  const ChromeKey key{rect.width(),          rect.height(), borderWidth, layer.cornerRadius(),
                      painter.device()->devicePixelRatioF(), color.rgba(), layer.maskedCorners().rawValue, flipped};
  fillCached(painter, rect, key, path);
}

Qt::PenCapStyle qtCap(CAShapeLayerLineCap cap)
{
  switch (cap) {
  case CAShapeLayerLineCap::round:
    return Qt::RoundCap;
  case CAShapeLayerLineCap::square:
    return Qt::SquareCap;
  case CAShapeLayerLineCap::butt:
    break;
  }
  return Qt::FlatCap;
}

// The part of `path` between two fractions of its whole length, as open polylines.
QPainterPath strokeSpan(const QPainterPath& path, qreal start, qreal end)
{
  const auto polygons = path.toSubpathPolygons();
  qreal total = 0;
  for (const auto& polygon : polygons)
    for (qsizetype i = 1; i < polygon.size(); ++i)
      total += QLineF(polygon[i - 1], polygon[i]).length();
  const qreal from = std::clamp(start, 0.0, 1.0) * total, to = std::clamp(end, 0.0, 1.0) * total;
  QPainterPath span;
  qreal walked = 0;
  for (const auto& polygon : polygons) {
    bool open = false;
    for (qsizetype i = 1; i < polygon.size(); ++i) {
      const QLineF segment(polygon[i - 1], polygon[i]);
      const qreal length = segment.length();
      const qreal a = std::max(from, walked), b = std::min(to, walked + length);
      if (length > 0 && a <= b) {
        const QPointF p = segment.pointAt((a - walked) / length), q = segment.pointAt((b - walked) / length);
        if (!open)
          span.moveTo(p);
        span.lineTo(q);
        open = true;
      } else {
        open = false;
      }
      walked += length;
    }
  }
  return span;
}

void paintShape(QPainter& painter, const CAShapeLayer& shape)
{
  if (!shape.path() || shape.path()->isEmpty())
    return;
  const QPainterPath path = qtPath(shape.path()->elements());
  if (auto fill = shape.fillColor(); fill && fill->alpha > 0)
    painter.fillPath(path, qtColor(*fill));
  auto stroke = shape.strokeColor();
  if (!stroke || stroke->alpha <= 0 || shape.lineWidth() <= 0 || shape.strokeEnd() <= shape.strokeStart())
    return;
  const QPen pen(qtColor(*stroke), shape.lineWidth(), Qt::SolidLine, qtCap(shape.lineCap()), Qt::MiterJoin);
  const bool whole = shape.strokeStart() <= 0 && shape.strokeEnd() >= 1;
  painter.strokePath(whole ? path : strokeSpan(path, shape.strokeStart(), shape.strokeEnd()), pen);
}

// Paints one sublayer and its own sublayers; the painter is in the superlayer's
// coordinates.
void paintLayerTree(QPainter& painter, const CALayer& model)
{
  auto presented = model.hasAnimations() ? model.presentation() : nullptr;
  const CALayer& layer = presented ? *presented : model;
  if (layer.isHidden())
    return;
  painter.save();
  painter.setOpacity(painter.opacity() * layer.opacity());
  painter.translate(layer.frame().origin.x, layer.frame().origin.y);
  const CATransform3D& t = layer.transform();
  if (!CATransform3DIsIdentity(t))
    painter.setTransform(QTransform(t.m11, t.m12, t.m21, t.m22, t.m41, t.m42), true);
  // In a layer's own coordinates the minimum-y corners are those at y = 0.
  const QRectF rect(QPointF(0, 0), QSizeF(layer.frame().width(), layer.frame().height()));
  LayerPainter::paintBackground(painter, rect, layer, true);
  if (auto shape = dynamic_cast<const CAShapeLayer*>(&layer))
    paintShape(painter, *shape);
  for (const auto& sublayer : model.sublayers())
    paintLayerTree(painter, *sublayer);
  LayerPainter::paintBorder(painter, rect, layer, true);
  painter.restore();
}

struct ShadowLook {
  CGColor color;
  NSSize offset;
  CGFloat blurRadius;
};

const CALayer& shownLayer(const CALayer& model, std::shared_ptr<CALayer>& presented)
{
  presented = model.hasAnimations() ? model.presentation() : nullptr;
  return presented ? *presented : model;
}

// The view's own shadow, else its layer's.
std::optional<ShadowLook> shadowOf(const NSView& view, const CALayer* layer)
{
  // A layer-backed view casts its layer's shadow: the view's own shadow object sets
  // the layer's, and what is set on the layer after it counts. A layer that casts none
  // leaves the view's own shadow.
  if (layer) {
    auto color = layer->shadowColor();
    if (color && color->alpha * layer->shadowOpacity() > 0)
      return ShadowLook{color->copy(color->alpha * layer->shadowOpacity()), layer->shadowOffset(),
                        layer->shadowRadius()};
  }
  if (auto shadow = view.shadow()) {
    if (!shadow->shadowColor())
      return std::nullopt;
    AppearanceScope scope(view.effectiveAppearance());
    const CGColor color = shadow->shadowColor()->cgColor();
    if (color.alpha <= 0)
      return std::nullopt;
    return ShadowLook{color, shadow->shadowOffset(), shadow->shadowBlurRadius()};
  }
  return std::nullopt;
}

// What casts the shadow: the layer's outline when it has a background, else
// everything the view paints of itself.
QImage shadowCaster(NSView& view, const CALayer* layer, qreal scale)
{
  const QSize size = view.widget().size();
  QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF rect(0, 0, size.width(), size.height());
  if (auto background = layer ? layer->backgroundColor() : std::nullopt; background && background->alpha > 0)
    painter.fillPath(LayerPainter::outline(rect, *layer, view.isFlipped()), Qt::black);
  else
    view.widget().paintView(painter);
  return image;
}

void paintShadow(QPainter& painter, NSView& subview, const CALayer* layer)
{
  auto look = shadowOf(subview, layer);
  if (!look)
    return;
  const qreal scale = painter.device()->devicePixelRatioF();
  QPointF origin;
  const QImage shadow = shadowImage(shadowCaster(subview, layer, scale), qtColor(look->color), look->blurRadius, origin);
  painter.save();
  painter.setOpacity(painter.opacity() * subview.compositedOpacity());
  // A positive height moves the shadow up on screen, flipped or not.
  const QPointF at = QPointF(subview.widget().pos()) + origin + QPointF(look->offset.width, -look->offset.height);
  painter.drawImage(at, shadow);
  painter.restore();
}

bool inside(const NSRect& inner, const NSRect& outer)
{
  return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
         inner.maxY() <= outer.maxY();
}

// Whether a sublayer of `layer` paints outside `area` (in `layer`'s coordinates). A
// transformed sublayer is taken to.
bool sublayersReachPast(const CALayer& layer, const NSRect& area)
{
  for (const auto& model : layer.sublayers()) {
    std::shared_ptr<CALayer> presented;
    const CALayer& sublayer = shownLayer(*model, presented);
    if (sublayer.isHidden())
      continue;
    if (!CATransform3DIsIdentity(sublayer.transform()))
      return true;
    const NSRect frame = sublayer.frame();
    if (!frame.isEmpty() && !inside(frame, area))
      return true;
    const NSRect local{{area.minX() - frame.minX(), area.minY() - frame.minY()}, area.size};
    if (auto shape = dynamic_cast<const CAShapeLayer*>(&sublayer); shape && shape->path() && !shape->path()->isEmpty()) {
      const CGFloat reach = shape->lineWidth();
      if (!inside(shape->path()->boundingBox().insetBy(-reach, -reach), local))
        return true;
    }
    if (sublayersReachPast(*model, local))
      return true;
  }
  return false;
}

// The parts of the subview's sublayers that lie outside its rectangle, and of its own
// drawing when its layer's transform takes it past (a view swelling to twice its
// size); the subview's own widget paints the rest.
void paintOverhang(QPainter& painter, const NSView& view, NSView& subview, const CALayer& model, const CALayer& shown)
{
  const bool transformed = !CATransform3DIsIdentity(shown.transform());
  if (shown.masksToBounds() || (!transformed && !sublayersReachPast(model, subview.bounds())))
    return;
  const QRect own = subview.widget().geometry();
  painter.save();
  painter.setClipRegion(QRegion(view.widget().rect()) - QRegion(own), Qt::IntersectClip);
  painter.translate(own.topLeft());
  painter.setOpacity(painter.opacity() * subview.alphaValue() * shown.opacity()); // shown: the presentation
  if (transformed)
    subview.widget().paintView(painter);
  else
    LayerPainter::paintSublayers(painter, model, subview.bounds(), subview.isFlipped());
  painter.restore();
}

} // namespace

QPainterPath LayerPainter::outline(const QRectF& rect, const CALayer& layer, bool flipped)
{
  return roundedOutline(rect, layer.cornerRadius(), layer.maskedCorners(), flipped);
}

void LayerPainter::paintBackground(QPainter& painter, const QRectF& rect, const CALayer& layer, bool flipped)
{
  auto color = layer.backgroundColor();
  if (!color || color->alpha <= 0)
    return;
  if (layer.cornerRadius() <= 0)
    painter.fillRect(rect, qtColor(*color));
  else
    fillChrome(painter, rect, layer, flipped, qtColor(*color), 0);
}

// The border lies inside the bounds. Square borders are four plain rectangles.
void LayerPainter::paintBorder(QPainter& painter, const QRectF& rect, const CALayer& layer, bool flipped)
{
  const qreal width = std::min({layer.borderWidth(), rect.width() / 2, rect.height() / 2});
  auto color = layer.borderColor();
  if (width <= 0 || !color || color->alpha <= 0)
    return;
  const QColor qcolor = qtColor(*color);
  if (layer.cornerRadius() > 0) {
    fillChrome(painter, rect, layer, flipped, qcolor, width);
    return;
  }
  const qreal innerHeight = rect.height() - 2 * width;
  painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), width), qcolor);
  painter.fillRect(QRectF(rect.left(), rect.bottom() - width, rect.width(), width), qcolor);
  painter.fillRect(QRectF(rect.left(), rect.top() + width, width, innerHeight), qcolor);
  painter.fillRect(QRectF(rect.right() - width, rect.top() + width, width, innerHeight), qcolor);
}

void LayerPainter::paintSublayers(QPainter& painter, const CALayer& layer, const NSRect& bounds, bool flipped)
{
  if (layer.sublayers().empty())
    return;
  painter.save();
  PaintContext::applyViewTransform(painter, bounds, flipped);
  for (const auto& sublayer : layer.sublayers())
    paintLayerTree(painter, *sublayer);
  painter.restore();
}

void LayerPainter::paintSubviewOverhangs(QPainter& painter, const NSView& view)
{
  for (const auto& subview : view.subviews())
    paintOverhangOf(painter, *subview);
}

void LayerPainter::paintOverhangOf(QPainter& painter, NSView& subview)
{
  auto superview = subview.superview();
  if (subview.isHidden() || !superview)
    return;
  auto model = subview.layer();
  std::shared_ptr<CALayer> presented;
  const CALayer* shown = model ? &shownLayer(*model, presented) : nullptr;
  if (shown && shown->isHidden())
    return;
  paintShadow(painter, subview, shown);
  if (model)
    paintOverhang(painter, *superview, subview, *model, *shown);
  if (FocusRing::isShown(subview)) {
    // The part outside the subview's rectangle; its own widget paints the rest.
    const QRect own = subview.widget().geometry();
    painter.save();
    painter.translate(own.topLeft());
    const QRegion outside =
        QRegion(superview->widget().rect().translated(-own.topLeft())) - QRegion(0, 0, own.width(), own.height());
    FocusRing::paint(painter, subview, outside);
    painter.restore();
  }
}

QRect LayerPainter::overhangRect(NSView& subview)
{
  auto superview = subview.superview();
  if (!superview || subview.isHidden())
    return {};
  auto model = subview.layer();
  std::shared_ptr<CALayer> presented;
  const CALayer* shown = model ? &shownLayer(*model, presented) : nullptr;
  if (shown && shown->isHidden())
    return {};
  const QRect own = subview.widget().geometry();
  const QRect within = superview->widget().rect();
  QRect area;
  if (FocusRing::isShown(subview))
    area = own.adjusted(-FocusRing::outset, -FocusRing::outset, FocusRing::outset, FocusRing::outset);
  if (auto look = shadowOf(subview, shown)) {
    // The blur spreads three times half its radius; the offset moves it (up when positive).
    const int margin = int(std::ceil(1.5 * look->blurRadius)) + 2;
    area |= own.adjusted(-margin, -margin, margin, margin)
                .translated(int(std::lround(look->offset.width)), int(std::lround(-look->offset.height)));
  }
  if (model && !shown->masksToBounds() &&
      (!CATransform3DIsIdentity(shown->transform()) || sublayersReachPast(*model, subview.bounds())))
    area |= within; // sublayers may reach anywhere
  return area;
}

} // namespace detail
