#include "platform/appkit/views/detail/BackdropBlur.h"

#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/ViewWidget.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <any>
#include <cmath>
#include <vector>

namespace detail {

namespace {

const NSView*& excluded()
{
  static const NSView* view = nullptr;
  return view;
}

// One pass of a box blur of the given radius along rows (or columns), on
// premultiplied pixels, with the edge pixels repeated.
void boxPass(QImage& image, int radius, bool horizontal)
{
  const int width = image.width(), height = image.height();
  const int lines = horizontal ? height : width;
  const int length = horizontal ? width : height;
  std::vector<QRgb> line(static_cast<std::size_t>(length));
  const int window = 2 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> QRgb& {
      return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i] : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
    };
    for (int i = 0; i < length; ++i)
      line[std::size_t(i)] = at(i);
    auto pixel = [&](int i) { return line[std::size_t(std::clamp(i, 0, length - 1))]; };
    long sum[4] = {0, 0, 0, 0};
    for (int i = -radius; i <= radius; ++i) {
      const QRgb p = pixel(i);
      sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
    }
    for (int i = 0; i < length; ++i) {
      at(i) = qRgba(int(sum[1] / window), int(sum[2] / window), int(sum[3] / window), int(sum[0] / window));
      const QRgb out = pixel(i - radius), in = pixel(i + radius + 1);
      sum[0] += qAlpha(in) - qAlpha(out), sum[1] += qRed(in) - qRed(out);
      sum[2] += qGreen(in) - qGreen(out), sum[3] += qBlue(in) - qBlue(out);
    }
  }
}

} // namespace

double BackdropBlur::radius(const NSView& view)
{
  auto layer = view.layer();
  if (!layer || !view.layerUsesCoreImageFilters() || !layer->backgroundFilters())
    return 0;
  for (const auto& filter : *layer->backgroundFilters()) {
    if (filter.name() != "CIGaussianBlur")
      continue;
    const std::any value = filter.value(kCIInputRadiusKey);
    if (auto r = std::any_cast<double>(&value))
      return *r;
    if (auto r = std::any_cast<int>(&value))
      return *r;
    return 10; // the filter's default radius
  }
  return 0;
}

bool BackdropBlur::isExcluded(const NSView& view) { return excluded() && view.isDescendant(excluded()); }

void BackdropBlur::paint(QPainter& painter, ViewWidget& widget, double radius)
{
  // One backdrop at a time: a blurred view inside another's backdrop paints plainly.
  if (excluded() || radius <= 0)
    return;
  const qreal scale = widget.devicePixelRatioF();
  QImage backdrop(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
  backdrop.setDevicePixelRatio(scale);
  backdrop.fill(Qt::transparent);
  excluded() = &widget.view();
  // Only what lies behind: each ancestor's own painting, from the window down, and
  // the siblings stacked below the branch that leads to the view.
  QWidget* root = widget.window();
  const QPoint origin = widget.mapTo(root, QPoint(0, 0));
  auto offsetOf = [&](QWidget* other) { return other->mapTo(root, QPoint(0, 0)) - origin; };
  std::vector<QWidget*> branch;
  for (QWidget* w = &widget; w && w != root; w = w->parentWidget())
    branch.insert(branch.begin(), w);
  QWidget* ancestor = root;
  for (QWidget* next : branch) {
    ancestor->render(&backdrop, offsetOf(ancestor), QRegion(), QWidget::DrawWindowBackground);
    for (QObject* child : ancestor->children()) {
      if (child == next)
        break;
      auto* sibling = qobject_cast<QWidget*>(child);
      if (sibling && !sibling->isHidden() && !sibling->isWindow())
        sibling->render(&backdrop, offsetOf(sibling), QRegion(),
                        QWidget::DrawChildren | QWidget::DrawWindowBackground);
    }
    ancestor = next;
  }
  excluded() = nullptr;
  blur(backdrop, radius * scale);
  painter.drawImage(QPointF(0, 0), backdrop);
}

void BackdropBlur::blur(QImage& image, double sigma)
{
  if (sigma <= 0 || image.isNull())
    return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Box widths whose three passes come closest to the Gaussian.
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = int(std::floor(ideal));
  if (lower % 2 == 0)
    --lower;
  const int upper = lower + 2;
  const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4));
  for (int pass = 0; pass < 3; ++pass) {
    const int width = pass < m ? lower : upper;
    const int r = std::max(0, (width - 1) / 2);
    if (r == 0)
      continue;
    boxPass(image, r, true);
    boxPass(image, r, false);
  }
}

} // namespace detail
