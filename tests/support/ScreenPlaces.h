#pragma once

// Where a screen program run under a virtual display says its parts lie: one
// "name x y width height" line each on its standard output.
#include <QByteArray>
#include <QList>
#include <QRect>

#include <map>
#include <string>

inline std::map<std::string, QRect> placesIn(const QByteArray& output)
{
  std::map<std::string, QRect> places;
  for (const QByteArray& line : output.split('\n')) {
    const auto parts = line.split(' ');
    if (parts.size() == 5)
      places[parts[0].toStdString()] = QRect(parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4].toInt());
  }
  return places;
}
