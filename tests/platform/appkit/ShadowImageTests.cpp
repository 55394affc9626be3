#include "platform/appkit/graphics/detail/QtShadow.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

QImage layerWith(QSize size, const std::function<void(QPainter&)>& draw, qreal scale = 1)
{
  QImage layer(size * scale, QImage::Format_ARGB32_Premultiplied);
  layer.setDevicePixelRatio(scale);
  layer.fill(Qt::transparent);
  QPainter painter(&layer);
  draw(painter);
  return layer;
}

// The shadow as it lands on a device: its pixel at each device point.
QImage landed(const QImage& shadow, QPointF origin, QSize device)
{
  QImage out(device, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.drawImage(origin, shadow);
  return out;
}

} // namespace

// A caster drawn small in a layer the size of its whole device: the shadow falls around
// it as it would around the same caster alone, wherever it sits.
TEST(ShadowImage, FallsAroundTheCasterWhereverItSitsInItsLayer)
{
  const QColor colour(0, 0, 0, 200);
  const QSize device(400, 300);
  auto casterAt = [](QPoint at) {
    return [at](QPainter& painter) { painter.fillRect(QRect(at, QSize(40, 30)), Qt::black); };
  };
  QPointF nearOrigin, farOrigin, aloneOrigin;
  const QImage nearShadow = detail::shadowImage(layerWith(device, casterAt({10, 10})), colour, 8, nearOrigin);
  const QImage farShadow = detail::shadowImage(layerWith(device, casterAt({300, 200})), colour, 8, farOrigin);
  const QImage alone = detail::shadowImage(layerWith({40, 30}, casterAt({0, 0})), colour, 8, aloneOrigin);
  EXPECT_EQ(farOrigin - nearOrigin, QPointF(290, 190));
  EXPECT_EQ(nearOrigin, QPointF(10, 10) + aloneOrigin);
  EXPECT_EQ(landed(nearShadow, nearOrigin, device).copy(0, 0, 80, 70),
            landed(farShadow, farOrigin, device).copy(290, 190, 80, 70));
  const QImage around = landed(nearShadow, nearOrigin, device);
  EXPECT_GT(qAlpha(around.pixel(30, 25)), 150) << "dark under the caster";
  EXPECT_GT(qAlpha(around.pixel(53, 25)), 0) << "blurred past its right edge";
  EXPECT_EQ(qAlpha(around.pixel(200, 150)), 0) << "nothing far from it";
  EXPECT_EQ(qAlpha(around.pixel(0, 0)), qAlpha(landed(alone, aloneOrigin + QPointF(10, 10), device).pixel(0, 0)));
}

// Casters of one size, one colour and one blur follow one another (a shelf of covers):
// each gets the shadow of its own shape, never one made for another.
TEST(ShadowImage, EachCasterGetsTheShadowOfItsOwnShape)
{
  const QColor colour(0, 0, 0, 255);
  const QSize size(60, 60);
  auto square = [](QPainter& painter) { painter.fillRect(QRect(0, 0, 60, 60), Qt::black); };
  auto corner = [](QPainter& painter) {
    painter.fillRect(QRect(0, 0, 60, 60), QColor(0, 0, 0, 1));
    painter.fillRect(QRect(0, 0, 20, 20), Qt::black);
  };
  for (int round = 0; round < 2; ++round) {
    QPointF squareOrigin, cornerOrigin;
    const QImage squareShadow = detail::shadowImage(layerWith(size, square), colour, 4, squareOrigin);
    const QImage cornerShadow = detail::shadowImage(layerWith(size, corner), colour, 4, cornerOrigin);
    const QPoint farCorner = (QPointF(50, 50) - squareOrigin).toPoint();
    EXPECT_GT(qAlpha(squareShadow.pixel(farCorner)), 200) << "round " << round;
    EXPECT_LT(qAlpha(cornerShadow.pixel((QPointF(50, 50) - cornerOrigin).toPoint())), 10) << "round " << round;
    EXPECT_GT(qAlpha(cornerShadow.pixel((QPointF(10, 10) - cornerOrigin).toPoint())), 200) << "round " << round;
  }
  // The same caster drawn at twice the pixels per point keeps its size in points.
  QPointF sharpOrigin;
  const QImage sharp = detail::shadowImage(layerWith(size, square, 2), colour, 4, sharpOrigin);
  EXPECT_EQ(sharp.devicePixelRatio(), 2);
  EXPECT_NEAR(sharp.width() / 2.0, 60 - 2 * sharpOrigin.x(), 0.5);
}

TEST(ShadowImage, ALayerWithNothingDrawnCastsNone)
{
  QPointF origin(5, 5);
  const QImage shadow = detail::shadowImage(layerWith({50, 40}, [](QPainter&) {}), Qt::black, 6, origin);
  EXPECT_TRUE(shadow.isNull());
}
