#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <string>

// The PNG bytes of a picture of one colour.
inline std::string pngOf(int width, int height, Qt::GlobalColor color = Qt::darkCyan)
{
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}
